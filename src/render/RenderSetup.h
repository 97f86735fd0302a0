#pragma once
// Wiring the application does once at start, before anything is rendered.
namespace RenderSetup {
// Group frames and background images marked for sharpening go through the
// output sharpening with the user's current settings.
void installSharpening();
} // namespace RenderSetup
