#pragma once
// The free text boxes of a spread as pictures at the scale of the rendering
// in progress, one per text box in the order of Spread::txt, kept in
// Spread::Buffer3Text for the renderer to draw.
class Spread;

namespace SpreadRender {
// Empties Buffer3Text and renders every text box again at spreadRTScale. With
// showTextBounds, the boxes whose shouldDrawTextBound is set get their frame
// and resize marks. A box whose picture is null or whose scaled size cuts to
// 0 gets an empty entry, so every entry stays at its box's index.
// Failures (lack of memory, a missing text box) go to the caller.
void DrawPreview3Text(Spread& spread, bool showTextBounds);
} // namespace SpreadRender
