#include "slideshow/Slideshow.h"

#include "editor/ccZeel.h"
#include "slideshow/SpreadFrames.h"
#include "slideshow/WindowIPS.h"

WindowIPS* Slideshow::open(const std::shared_ptr<FolvaneProject>& album, WayBack wayBack)
{
    WindowIPS* window = WindowIPS::instance();
    window->editor = wayBack.editor;
    window->showEditorView = std::move(wayBack.showEditorView);
    window->currentProject = album;
    window->CurrentSpreadIndex = 0;
    // The album may have changed since an earlier opening of this window.
    window->frames().clear();
    window->Setup();
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();
    return window;
}

void Slideshow::albumGoes(const FolvaneProject* album)
{
    WindowIPS* window = WindowIPS::existing();
    if (!album || !window || window->currentProject.get() != album)
        return;
    window->editor = nullptr;
    window->showEditorView = {};
    window->close();
    // The window itself goes at the next turn; its holds on the album go
    // now, so the album is taken apart (and its sync stopped) as any album
    // let go is.
    window->currentProject.reset();
    window->frames().setTarget(nullptr, window->frames().box());
}
