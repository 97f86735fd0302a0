#include "app/EmailSyntax.h"

#include <QStringList>

int EmailSyntax::verify(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return 1;
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return 2;
    if (text.count(u'@') != 1)
        return 3;
    const qsizetype at = text.indexOf(u'@');
    if (at == 0)
        return 4;
    const QStringList labels = text.mid(at + 1).split(u'.');
    if (labels.size() < 2)
        return 5;
    for (const QString& label : labels)
        if (label.isEmpty())
            return 5;
    return 0;
}
