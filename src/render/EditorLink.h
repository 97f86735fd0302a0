#pragma once
// What the editor's pictures need to know of the editor window, which sits
// above the renderer in the layers: whether file names are shown, whether the
// editor canvas exists, and where the pointer is on the painted spread. The
// editor installs its answers when it is created; until then (and in a
// spread rendered without editor) there is no editor. The answers read the
// editor's widgets: they are asked on the GUI thread only (the canvas's own
// drawing); a rendering handed to a worker asks none of them.
#include <functional>
#include <optional>

namespace EditorLink {

struct Hooks {
    // The editor's file-name switch; nothing when there is no main window or
    // no editor in it.
    std::function<std::optional<bool>()> showFilename;
    // True when the main window, its editor and the editor's canvas exist.
    std::function<bool()> canvasExists;
    // The pointer in pixels of the canvas picture, relative to the painted
    // spread (truncated); -1 when there is no editor or no current spread.
    std::function<int()> spreadMouseX;
    std::function<int()> spreadMouseY;
};

// Installs the editor's answers; pass {} to remove them.
void install(Hooks hooks);

std::optional<bool> showFilename();
bool canvasExists();
int getSpreadMouseX();
int getSpreadMouseY();

} // namespace EditorLink
