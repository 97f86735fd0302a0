#include "app/ShownLines.h"

namespace ShownLines {

namespace {
QString more(qsizetype count)
{
    return QStringLiteral("and %1 more").arg(count);
}
} // namespace

QStringList capped(const QStringList& lines, qsizetype shown)
{
    if (lines.size() <= shown)
        return lines;
    QStringList out = lines.mid(0, shown);
    out << more(lines.size() - shown);
    return out;
}

QString list(const QStringList& lines, qsizetype shown)
{
    return capped(lines, shown).join(QLatin1Char('\n'));
}

QString inSentence(const QStringList& names, qsizetype shown)
{
    if (names.size() <= shown)
        return names.join(QStringLiteral(", "));
    return names.mid(0, shown).join(QStringLiteral(", ")) + QLatin1Char(' ') + more(names.size() - shown);
}

} // namespace ShownLines
