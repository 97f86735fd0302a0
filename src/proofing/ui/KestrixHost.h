#pragma once
// What the proofing panel needs of the main window, which lives in a higher
// layer: the open album, the editor, and the switch between views.
#include <QString>

class FolvaneProject;
class ccZeel;

class KestrixHost {
public:
    virtual ~KestrixHost() = default;
    // WindowMain.currentProject; null when no album is open.
    virtual FolvaneProject* currentProject() const = 0;
    // WindowMain.CCZeel1.
    virtual ccZeel* editor() const = 0;
    // WindowMain.ccState := state, then SetCurrentContainerControl.
    virtual void showView(const QString& state) = 0;
};
