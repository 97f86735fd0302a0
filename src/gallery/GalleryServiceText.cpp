#include "gallery/GalleryServiceText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace GalleryServiceText {

QString shown(const QString& text)
{
    QString plain = text.left(kMaxShown);
    for (QChar& c : plain)
        if ((c.unicode() < 0x20 && c != QLatin1Char('\n')) || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return plain;
}

QString jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace GalleryServiceText
