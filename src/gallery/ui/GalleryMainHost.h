#pragma once
// What the gallery window needs of the main window, which lives in a higher
// layer: the open album, the switch between views and the editor's redraw.
#include <QString>

class FolvaneProject;

class GalleryMainHost {
public:
    virtual ~GalleryMainHost() = default;
    // WindowMain.currentProject; null when no album is open.
    virtual FolvaneProject* currentProject() const = 0;
    // WindowMain.ccState := state, then SetCurrentContainerControl.
    virtual void showView(const QString& state) = 0;
    // Redraws the album editor's canvas (after a file-only export).
    virtual void redrawEditor() {}
};
