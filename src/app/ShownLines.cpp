#include "app/ShownLines.h"

namespace ShownLines {

QStringList capped(const QStringList& lines, qsizetype shown)
{
    if (lines.size() <= shown)
        return lines;
    QStringList out = lines.mid(0, shown);
    out << QStringLiteral("and %1 more").arg(lines.size() - shown);
    return out;
}

} // namespace ShownLines
