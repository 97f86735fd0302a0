#pragma once
// Wiring the application does once at start, before anything is rendered.
namespace RenderSetup {
// Group frames and background images marked for sharpening go through the
// output sharpening with the user's current settings.
void installSharpening();
// The image pipeline behind the model's picture hooks: JPEG loading (quiet
// loads report their lines through the message sink), upright file sizes,
// the output sharpening and the colour conversion of print frames.
void installImagePipeline();
} // namespace RenderSetup
