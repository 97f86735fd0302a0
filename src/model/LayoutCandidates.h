#pragma once
// The candidate layout strings for an image count: the built-in tables (one to
// five images), fixed lists (six to twelve), strings generated from equal
// columns (any other count) and the user's own strings from the preferences,
// sorted and each once. Apart from them, grids for a group that no candidate
// lays out at its size.
#include <QList>
#include <QString>
#include <QStringList>

namespace ModuleImage {

// Rebuilds the candidate list for count images, sets currentImageLayout to
// its first entry and returns it. Throws OutOfBoundsException when the list
// comes out empty (a count below 1 without user strings).
QString getImageLayouts(qint64 count);

// The three strings that add one column of extra images to the columns:
// after them, before them, and inserted in their middle.
QStringList getAutoLayouts(const QList<qint64>& columns, qint64 extra);

// The built-in candidates for count, before the user's strings, sorting and
// removal of repeats.
QStringList builtInCandidates(qint64 count);

// The user's own strings whose counts add up to count. Reads the preference
// store of the application context; none without one.
QStringList userLayoutStrings(qint64 count);

// Grids of count photos whose columns differ by one photo at most, the
// fuller first, with more than six in a column: about the square root of the
// count in a column, and taller and lower ones. Six to a column at most,
// every candidate of hundreds of photos is many times wider than tall, and a
// group laid out by one on a page stands as a hairline or runs off it; a
// grid comes near any page's or spread's shape. Never among the candidates
// getImageLayouts builds, and never the default layout of the count.
QStringList gridLayouts(qint64 count);

// The grid of count photos in `columns` columns (no more than count) that
// differ by one photo at most, the fuller first: "count|0" for one column.
// Empty for a count or columns below 1.
QString evenColumns(qint64 count, qint64 columns);

// Whether `layout` is evenColumns of count for some number of columns.
bool isEvenColumns(const QString& layout, qint64 count);

// When `layout` is one of the grids of count, or (for more than twelve
// photos, whose candidates are generated) another even grid of it
// (isEvenColumns) but its default layout, and not in the candidate list (a
// group that was given one), appends the grids the list lacks to it, and
// then that layout, after the candidates: the designs grid then shows the
// group's own design among them. GUI thread.
void offerGridsBeside(qint64 count, const QString& layout);

} // namespace ModuleImage
