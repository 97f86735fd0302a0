#pragma once
// The rules of the text-box dialog that need no window: where a new box goes
// and how wide it may be, how wide an edited box may become, the largest
// font size a spread offers, the sizes list, the line-spacing text and the
// font list's first-letter type-ahead. All sizes are output pixels of the
// spread (W: the whole spread's width, H: the page height).
#include "model/TextPicture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace TextBoxRules {

// A new box: width cut to W, grown by 2 % but kept within 95 % of W,
// centred across the spread at top 100, then moved below every box it
// overlaps (touching edges count); a box pushed below H goes to 100, 100.
void placeNewBox(TextPicture& box, const QList<TextPicturePtr>& others, double W, double H);
// An edited box: cut to W, grown by 2 % within W, never wider than it was
// when the dialog opened.
qint64 editedBoxWidth(qint64 typedWidth, double W, qint64 oldWidth);

// The largest size 12, 14, … 200 whose text, measured at that size
// (widthAt), times 1.1 and rounded, still fits W: the size before the first
// that is too wide, 200 when none is.
int largestFontSize(const std::function<double(int size)>& widthAt, double W);
// 12, 14, … up to and including `largest`.
QList<int> offeredSizes(int largest);

// A spacing in its shortest decimal form with a point: 1, 1.25, 1.5.
QString lineSpacingText(double spacing);

// The row the font list's type-ahead selects for `typed`: the next row after
// `selected` whose name starts with it (any case), else the first such row
// from the top up to `selected`; -1 when no name starts with it.
int typeAheadRow(const QStringList& rows, int selected, QChar typed);

} // namespace TextBoxRules
