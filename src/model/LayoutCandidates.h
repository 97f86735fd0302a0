#pragma once
// The candidate layout strings for an image count: the built-in tables (one to
// five images), fixed lists (six to twelve), strings generated from equal
// columns (any other count; past six columns of six also grids that come near
// a page's or a spread's shape) and the user's own strings from the
// preferences, sorted and each once.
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

} // namespace ModuleImage
