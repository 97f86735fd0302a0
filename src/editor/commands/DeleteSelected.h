#pragma once
// Removing the selected image groups and the selected text boxes of a spread
// in one step; the remaining ones keep their order and the groups are
// renumbered. Nothing is kept: only undo brings them back.
class Spread;

namespace DeleteSelected {

// False when the spread has neither a group nor a text box (nothing to do).
bool removeSelected(Spread& spread);

} // namespace DeleteSelected
