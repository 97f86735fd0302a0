#pragma once
// Mirroring a group's layout: its columns (or rows) in the opposite order,
// each item keeping its place inside its column or row; a group on one line
// has the order of its items reversed instead.
#include <QList>
#include <QString>
#include <optional>

namespace GroupEditing {

struct MirrorPlan {
    QString layout;        // the mirrored layout string
    QList<qint64> order;   // new position i takes the item at old index order[i]
};

// The mirror of `layout` for `count` items. Nothing when the string is not
// one a layout run could follow for that many items: no "/" or "|", a part
// that is not a number, or positive counts that do not add up to `count`.
std::optional<MirrorPlan> planMirror(const QString& layout, qint64 count);

} // namespace GroupEditing
