#pragma once
// Growing or shrinking the selected image groups by one step (a factor of
// the width) about each group's own centre: the width is capped at the
// spread, the images are laid out again with the height held within
// 100 … H, and the group is pulled back so that its right and bottom edges
// stay on the spread (its left and top edges are not held). A group centred
// on its page is marked to be centred there again; a kept maximisation ends.
class Spread;

namespace StepSize {

inline constexpr double kDown = 0.9;
inline constexpr double kUp = 1.1;
inline constexpr double kLeastHeight = 100;

void stepSelected(Spread& spread, double factor, double W, double H);

} // namespace StepSize
