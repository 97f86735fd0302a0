#pragma once
// What the gallery window needs of the main window, which lives in a higher
// layer: the open album and the switch between views.
#include <QString>

class FolvaneProject;

class GalleryMainHost {
public:
    virtual ~GalleryMainHost() = default;
    // WindowMain.currentProject; null when no album is open.
    virtual FolvaneProject* currentProject() const = 0;
    // WindowMain.ccState := state, then SetCurrentContainerControl.
    virtual void showView(const QString& state) = 0;
};
