#pragma once
// A list of lines in a message box, shown only as far as a box can hold
// them: the first few, then "and N more" for the rest, so that a long list
// (hundreds of photos left out) never makes a box taller than the screen.
#include <QStringList>

namespace ShownLines {

constexpr qsizetype kShown = 10;

// The first `shown` lines, then "and N more" when there are more.
QStringList capped(const QStringList& lines, qsizetype shown = kShown);

} // namespace ShownLines
