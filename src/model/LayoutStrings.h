#pragma once
// Layout strings: how the images of a group stand in columns ("1|2": a column
// of one image beside a column of two) or in rows ("2/1": two images side by
// side above one). "n|0" and "n/0" put all n images on one line.
//
// The module state below is shared by the editor and the output thread and is
// guarded by one lock. currentImageLayout is the designs grid's cursor over
// the candidate list; a layout run takes the string it follows as an
// argument and never reads this global, so two threads cannot mix their
// strings.
#include <QList>
#include <QString>
#include <QStringList>

namespace LayoutString {
// The counts of a string by the layout engine's reading rule: a string with
// "/" is split at "/", any other at "|"; each piece counts as the number it
// begins with, an empty piece as 0 ("2|" reads as "2|0").
QList<qint64> counts(const QString& layout);
// True for a row string (it contains "/").
bool isRowString(const QString& layout);
} // namespace LayoutString

namespace ModuleImage {

// Refills the built-in tables for one to five images (they are filled from
// the start as well; calling again gives the same tables).
void buildLayoutArrays();
QStringList layoutOneImage();
QStringList layoutTwoImage();
QStringList layoutThreeImage();
QStringList layoutFourImage();
QStringList layoutFiveImage();

// The default layout string for a group of count images (ratio has no
// influence).
QString getDefaultLayoutString(qint64 count, double ratio = 1.0);

// The designs grid's cursor and the candidate list.
QString currentImageLayout();
void setCurrentImageLayout(const QString& layout);
// The designs grid follows the layout of the group last laid out or drawn
// in the editor: a worker's run over its own copy (an album being read, a
// picture's header, the grid's own drawing) leaves the cursor alone.
void noteLayoutInEditor(const QString& layout);
QStringList currentImageLayouts();

// Moves currentImageLayout to the next candidate (from the last, or from a
// string not in the list, to the first) and returns it. Throws
// OutOfBoundsException when the list is empty.
QString getnextlayout();
// Appends a string to the candidate list, without any check.
void addnewLayout(const QString& layout);

namespace detail {
// Replaces the candidate list and the cursor at once (used by the candidate
// builder so a reader never sees a half-built list).
void setCandidates(const QStringList& layouts, const QString& current);
} // namespace detail

} // namespace ModuleImage
