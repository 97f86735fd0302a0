#include "model/LayoutCandidates.h"

#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "model/LayoutStrings.h"
#include "prefs/Preferences.h"
#include "prefs/WorkerSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ModuleImage {

namespace {
// Fixed candidates for six to twelve images, in the order the candidate list
// shows them.
const QStringList& fixedList(qint64 count)
{
    static const QStringList six = {
        "1/2/3", "1/3/2", "1/4/1", "1|1|2|1|1", "1|1|4", "1|2|1|2", "1|2|2|1", "1|4|1",
        "2/2/2", "2/4",   "2|1|1|2", "2|1|2|1", "2|1|3", "2|2|2", "2|3|1", "2|4",
        "3/2/1", "3/3",   "3|1|2", "3|3",   "4/2",   "4|1|1", "4|2",   "6/0"};
    static const QStringList seven = {
        "1/3/3", "1|1|3|1|1", "1|2|2|2", "1|3|3", "2/2/3", "2/3/2", "2|1|2|2", "2|2|1|2", "2|2|2|1",
        "2|2|3", "2|3|2",     "3/1/3",   "3/2/2", "3/3/1", "3|1|3", "3|2|2",   "3|3|1"};
    static const QStringList eight = {
        "1|2|3|2", "1|3|1|3", "1|3|3|1", "1|3|4",   "1|4|3",   "2/2/2/2", "2/2/4",   "2/4/2",
        "2|2|2|2", "2|2|4",   "2|3|3",   "2|4|2",   "3/1/1/3", "3/1/3/1", "3/1/4",   "3/3/1/1",
        "3|1|4",   "3|2|1|2", "3|2|3",   "3|3|2",   "3|4|1",   "4/1/3",   "4/2/2",   "4/4",
        "4|1|3",   "4|2|2",   "4|3|1",   "4|4"};
    static const QStringList nine = {
        "1|2|2|2|2", "1|4|1|3", "2/3/4",   "2/4/3",   "2|2|1|2|2", "2|2|2|2|1", "2|2|2|3",
        "2|2|3|2",   "2|3|2|2", "2|3|4",   "2|4|3",   "3/2/4",     "3/3/3",     "3/4/2",
        "3|1|1|4",   "3|2|2|2", "3|2|4",   "3|3|3",   "3|4|2",     "4/1/4",     "4/2/3",
        "4/3/2",     "4|1|1|3", "4|1|3|1", "4|1|4",   "4|2|3",     "4|3|2"};
    static const QStringList ten = {
        "1|2|2|2|3", "1|2|2|3|2", "1|3|3|3", "1|4|1|4", "2/3/2/3", "2/3/3/2", "2|2|2|2|2",
        "2|3|2|2|1", "2|3|2|3",   "2|3|3|2", "3/2/2/3", "3/2/3/2", "3/3/4",   "3/4/3",
        "3|1|3|3",   "3|2|2|2|1", "3|2|2|3", "3|2|3|2", "3|3|1|3", "3|3|3|1", "3|3|4",
        "3|4|3",     "4/3/3",     "4|1|1|4", "4|1|4|1", "4|3|3"};
    static const QStringList eleven = {
        "1|2|4|4", "1|3|3|3|1", "1|3|3|4", "1|4|2|4", "2|3|3|3", "2|4|2|3", "2|4|3|2",
        "3/4/4",   "3|1|3|1|3", "3|1|3|4", "3|1|4|3", "3|2|3|3", "3|3|2|3", "3|3|3|2",
        "3|4|4",   "4/3/4",     "4/4/3",   "4|1|2|4", "4|1|3|3", "4|2|1|4", "4|2|2|3",
        "4|2|3|2", "4|2|4|1",   "4|3|1|3", "4|3|2|2", "4|3|4",   "4|4|2|1", "4|4|3"};
    static const QStringList twelve = {
        "1|2|2|3|4",   "1|2|3|3|2|1", "1|2|3|4|2",   "1|3|2|2|4", "1|3|2|4|2",   "1|3|4|2|2",
        "1|3|4|4",     "1|4|3|4",     "2/3/3/4",     "2/3/4/3",   "2|1|3|3|1|2", "2|2|3|4|1",
        "2|2|4|3|1",   "2|3|1|1|3|2", "2|3|2|3|2",   "2|3|3|4",   "2|3|4|2|1",   "2|3|4|3",
        "2|4|3|2|1",   "3/2/3/4",     "3/2/4/3",     "3/3/2/4",   "3/3/3/3",     "3/4/1/4",
        "3|2|2|4|1",   "3|2|3|4",     "3|2|4|2|1",   "3|2|4|3",   "3|3|2|4",     "3|3|3|3",
        "3|4|1|4",     "3|4|2|2|1",   "3|4|4|1",     "4/3/1/4",   "4/3/2/3",     "4/3/3/2",
        "4/4/4",       "4|2|3|2|1",   "4|3|2|2|1",   "4|3|2|3",   "4|3|3|2",     "4|4|4"};
    static const QStringList none;
    switch (count) {
    case 6: return six;
    case 7: return seven;
    case 8: return eight;
    case 9: return nine;
    case 10: return ten;
    case 11: return eleven;
    case 12: return twelve;
    default: return none;
    }
}

QString joined(const QList<qint64>& columns)
{
    QStringList pieces;
    for (qint64 c : columns)
        pieces.append(QString::number(c));
    return pieces.join(QLatin1Char('|'));
}

// Strings of equal columns (and of columns of two and three) with one extra
// column for the remainder, for counts without a table.
QStringList generatedCandidates(qint64 n)
{
    QStringList result;
    for (qint64 d = 2; d <= 6; ++d) {
        const qint64 r = n % d;
        const qint64 q = qint64(std::floor(double(n) / double(d)));
        if (r == 0) {
            result.append(joined(QList<qint64>(qMax<qint64>(0, n / d), d)));
        } else if (r >= 2) {
            result.append(getAutoLayouts(QList<qint64>(qMax<qint64>(0, q), d), r));
        }
        if (d == 5 && r != 0) {
            QList<qint64> pairs;
            for (qint64 i = 0; i < q; ++i)
                pairs << 2 << 3;
            result.append(getAutoLayouts(pairs, r));
        }
    }
    return result;
}

// The most images the generated strings stand in one column.
constexpr qint64 kMostPerGeneratedColumn = 6;

} // namespace

QString evenColumns(qint64 count, qint64 columns)
{
    if (count < 1 || columns < 1)
        return QString();
    columns = std::min(columns, count);
    if (columns == 1)
        return QString::number(count) + QStringLiteral("|0");
    QList<qint64> sizes;
    for (qint64 i = 0; i < columns; ++i)
        sizes << count / columns + (i < count % columns ? 1 : 0);
    return joined(sizes);
}

bool isEvenColumns(const QString& layout, qint64 count)
{
    if (layout.contains(u'/'))
        return false;
    const qsizetype columns = layout.count(u'|') + 1;
    return layout == evenColumns(count, columns) || layout == evenColumns(count, 1);
}

QStringList gridLayouts(qint64 n)
{
    // With about the square root of the count in a column, and taller and
    // lower ones; columns of six or fewer are the generated strings' own.
    QStringList result;
    if (n < 1)
        return result;
    for (const double factor : {0.5, 0.71, 1.0, 1.41, 2.0}) {
        const qint64 perColumn = std::llround(std::sqrt(double(n)) * factor);
        if (perColumn <= kMostPerGeneratedColumn || perColumn >= n)
            continue;
        const qint64 columns = (n + perColumn - 1) / perColumn;
        // The default layout is what a grid is offered in place of.
        const QString grid = evenColumns(n, columns);
        if (!result.contains(grid) && grid != getDefaultLayoutString(n))
            result.append(grid);
    }
    return result;
}

void offerGridsBeside(qint64 count, const QString& layout)
{
    // A group of more photos than the fixed lists serve, given an even grid
    // that is none of the grids offered (the even layout a drop gave it),
    // finds its own design among them too.
    constexpr qint64 kMostInFixedLists = 12;
    const QStringList grids = gridLayouts(count);
    const bool ownGrid = count > kMostInFixedLists && !grids.contains(layout) && isEvenColumns(layout, count)
                         && layout != getDefaultLayoutString(count);
    if ((!grids.contains(layout) && !ownGrid) || currentImageLayouts().contains(layout))
        return;
    const QStringList list = currentImageLayouts();
    for (const QString& grid : grids)
        if (!list.contains(grid))
            addnewLayout(grid);
    if (ownGrid)
        addnewLayout(layout);
}

namespace {

// Sorted by character codes, each string once. Repeats are removed the way
// the designs grid has always seen them: each recorded repeat removes its
// first occurrence.
QStringList sortedWithoutRepeats(QStringList list)
{
    std::sort(list.begin(), list.end());
    QStringList repeats;
    for (qsizetype i = list.size() - 2; i >= 0; --i) {
        if (list.at(i) == list.at(i + 1)) {
            repeats.append(list.at(i));
            DebugLog::ZSDebugLog(QStringLiteral("DUP - ") + list.at(i));
        }
    }
    for (const QString& repeat : repeats) {
        const qsizetype at = list.indexOf(repeat);
        if (at >= 0) {
            list.removeAt(at);
            DebugLog::ZSDebugLog(QStringLiteral("Remove DUP - ") + repeat);
        }
    }
    return list;
}
} // namespace

QStringList getAutoLayouts(const QList<qint64>& columns, qint64 extra)
{
    if (columns.isEmpty())
        return {};
    QList<qint64> after = columns;
    after.append(extra);
    QList<qint64> before = columns;
    before.prepend(extra);
    // Insert before index k / 2 rounded half up, k being the last index.
    const qsizetype k = columns.size() - 1;
    QList<qint64> middle = columns;
    middle.insert((k + 1) / 2, extra);
    return {joined(after), joined(before), joined(middle)};
}

QStringList builtInCandidates(qint64 count)
{
    switch (count) {
    case 1: return layoutOneImage();
    case 2: return layoutTwoImage();
    case 3: return layoutThreeImage();
    case 4: return layoutFourImage();
    case 5: return layoutFiveImage();
    default: break;
    }
    if (count >= 6 && count <= 12)
        return fixedList(count);
    return generatedCandidates(count);
}

QStringList userLayoutStrings(qint64 count)
{
    if (count < 1 || count > std::numeric_limits<int>::max())
        return {};
    // A design worked out on a worker (an album being read, the designs
    // grid) reads the settings it was handed; the GUI thread reads the store.
    return Preferences::layoutStringsAmong(int(count), &WorkerSettings::text);
}

QString getImageLayouts(qint64 count)
{
    QStringList list = builtInCandidates(count);
    list.append(userLayoutStrings(count));
    list = sortedWithoutRepeats(list);
    if (list.isEmpty()) {
        detail::setCandidates({}, QString());
        throw OutOfBoundsException(QStringLiteral("getImageLayouts: no candidate for %1 images").arg(count));
    }
    detail::setCandidates(list, list.first());
    return list.first();
}

} // namespace ModuleImage
