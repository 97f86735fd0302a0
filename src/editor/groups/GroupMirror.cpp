#include "editor/groups/GroupMirror.h"

#include <QStringList>

namespace GroupEditing {

std::optional<MirrorPlan> planMirror(const QString& layout, qint64 count)
{
    if (count < 1)
        return std::nullopt;
    // A row string is told by its "/" first, as the layout run reads it.
    QString separator;
    if (layout.contains(QLatin1Char('/')))
        separator = QStringLiteral("/");
    else if (layout.contains(QLatin1Char('|')))
        separator = QStringLiteral("|");
    else
        return std::nullopt;

    const QStringList parts = layout.split(separator);
    QList<qint64> numbers;
    qint64 total = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        numbers << n;
        if (n > 0)
            total += n;
    }
    if (total != count)
        return std::nullopt;

    MirrorPlan plan;
    qint64 last = count - 1;
    for (qsizetype p = parts.size() - 1; p >= 0; --p) {
        const qint64 v = numbers.at(p);
        if (v <= 0)
            continue;
        if (v == count) {
            for (qint64 i = last; i >= 0; --i)
                plan.order << i;
        } else {
            for (qint64 i = last - v + 1; i <= last; ++i)
                plan.order << i;
            last -= v;
        }
        if (!plan.layout.isEmpty())
            plan.layout += separator;
        plan.layout += parts.at(p);
    }
    // One line holding every item is written with its "0" line, as before.
    if (plan.layout.section(separator, 0, 0).toLongLong() == count)
        plan.layout += separator + QStringLiteral("0");
    return plan;
}

} // namespace GroupEditing
