#pragma once
// Hands the services of the higher libraries to the lower ones at start:
// the image pipeline to the model (which must not link it), and the
// application's theme to the drawn widgets.
class App;

namespace ServiceWiring {
// The model's picture loader and header probe become the image pipeline's
// (colour-managed JPEG loading), and group frames are sharpened by it.
void connectImagePipeline();
// The widgets and text fields take the application's theme values.
void shareTheme(const App& app);
} // namespace ServiceWiring
