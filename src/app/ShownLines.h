#pragma once
// A list of photos (or any lines) in a message box, shown only as far as a
// box can hold them: the first few, then "and N more" for the rest, so that
// a long list (hundreds of photos left out, thousands saved over) never
// makes a box taller than the screen nor holds the window while the box
// lays out every one of them. Every box that names photos goes through it.
#include <QString>
#include <QStringList>

namespace ShownLines {

constexpr qsizetype kShown = 10;

// The first `shown` lines, then "and N more" when there are more.
QStringList capped(const QStringList& lines, qsizetype shown = kShown);
// The same as lines of a message, one under the other.
QString list(const QStringList& lines, qsizetype shown = kShown);
// The same within a sentence: "A, B, C", or "A, B and 3 more".
QString inSentence(const QStringList& names, qsizetype shown = kShown);

} // namespace ShownLines
