#pragma once
// Centring what is selected on a spread: the first selected text box when
// there is one, otherwise the selected image groups (one group exactly, or
// the box around several kept whole). Vertically always on the full page
// height; horizontally on the spread or on one page, a page target shifted
// toward the gutter by the centring shift (CenterOffset.h). Text positions
// and a box's corner are cut toward zero; a single group keeps its fraction.
#include "model/ZeelGroup.h"

class Spread;

namespace SelectionCentring {

enum class Target { Spread, LeftPage, RightPage };

// The index of the first selected text box, or -1.
qint64 firstSelectedText(const Spread& spread);

// Centres text box `index` (shift: the text correction, 0 for the spread).
void centreText(Spread& spread, qint64 index, Target target, double W, double H, double shift);

// Centres the selected groups; `current` is the group centred when exactly
// one is selected (its marks change as the target asks). shift: the group
// correction of the current group, 0 for the spread.
void centreGroups(Spread& spread, const ZeelGroupPtr& current, Target target, double W, double H, double shift);

} // namespace SelectionCentring
