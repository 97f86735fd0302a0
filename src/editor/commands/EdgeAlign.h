#pragma once
// Pushing the selected image groups of a spread flush against one of the
// spread's own edges (x = 0, x = W, y = 0, y = H; neither trim, gutter nor
// margins enter). A moved group loses its placement requests, so the redraw
// leaves it exactly at the edge. Text boxes never move.
class Spread;

namespace EdgeAlign {

enum class Edge { Left, Right, Top, Bottom };

// W is the spread width, H the page height (output pixels).
void alignSelected(Spread& spread, Edge edge, double W, double H);

} // namespace EdgeAlign
