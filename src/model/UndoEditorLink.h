#pragma once
// What undo and redo need of the album editor, which lives in a higher
// layer: the editor installs this while it exists (and removes it when it
// goes); tests install fakes. Every member may be empty.
#include "model/ZeelGroup.h"

#include <functional>
#include <memory>

class Spread;

struct UndoEditor {
    // ccZeel.currentZG: the editor's current group, or null.
    std::function<ZeelGroupPtr()> currentGroup;
    std::function<void(const ZeelGroupPtr&)> setCurrentGroup;
    // Empties the grid of candidate designs (no group is current).
    std::function<void()> clearDesignsGrid;
    // ccZeel.refreshSpreadSelector: the open group-properties dialog follows.
    std::function<void(Spread&)> refreshSpreadSelector;
    // ccZeel.DrawPreview(true, -1).
    std::function<void()> redrawCanvas;
    // ImageBrowser.drawViewable: the strip's used-image marks follow.
    std::function<void()> redrawImageStrip;
    // Called before the redraw: the restored spread's photos that hold no
    // picture yet take what the editor has at hand, and all are decoded off
    // the GUI thread at the size the editor shows them. Empty: they are read
    // at "Medium" as the state is restored.
    std::function<void(Spread&)> decodePicturesLater;
};

namespace UndoEditorLink {

// Installs the editor (null: there is none, as before the main window and
// its editor exist).
void install(std::shared_ptr<UndoEditor> editor);
std::shared_ptr<UndoEditor> editor();

// The system beep, the only signal of an undo or redo that cannot be done.
void installBeep(std::function<void()> beep);
void beep();

} // namespace UndoEditorLink
