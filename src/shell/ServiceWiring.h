#pragma once
// Hands the services of the higher libraries to the lower ones at start:
// the image pipeline to the model (which must not link it), and the
// application's theme to the drawn widgets.
class App;

namespace Globals {
// The pointer's position on the spread the editor shows, in device pixels;
// -1 without main window, editor or spread.
int getSpreadMouseX();
int getSpreadMouseY();
} // namespace Globals

namespace ServiceWiring {
// The model's picture loader and header probe become the image pipeline's
// (colour-managed JPEG loading), group frames are sharpened by it, and the
// groups measure themselves against the album open in the main window.
void connectImagePipeline();
// The widgets and text fields take the application's theme values.
void shareTheme(const App& app);
// The lower layers reach the main window's editor: undo and redo, the
// spread pictures' pointer position and file-name switch, the undo-states
// grid, the album's view of the spread being edited, the system beep. Each
// answers "no editor" while there is no main window.
void connectEditor();
// The home screen's new-album panel shows the custom album form.
void connectAlbumForms();
} // namespace ServiceWiring
