#pragma once
// Wiring the application does once at start, before anything is rendered.
#include "model/GroupHooks.h"

class Sharpening;

namespace RenderSetup {
// The output sharpening by fixed settings (for a GroupHooks::SharpenerScope).
GroupHooks::Sharpener sharpenerFor(const Sharpening& settings);
// Group frames and background images marked for sharpening go through the
// output sharpening with the user's current settings.
void installSharpening();
// The image pipeline behind the model's picture hooks: JPEG loading (quiet
// loads report their lines through the message sink), upright file sizes,
// the output sharpening and the colour conversion of print frames.
void installImagePipeline();
} // namespace RenderSetup
