#pragma once
// Opening the slideshow: the main window's "Slideshow" view and the editor
// canvas's menu item both come here, and both start at the album's first
// spread.
#include <functional>
#include <memory>

class FolvaneProject;
class WindowIPS;
class ccZeel;

namespace Slideshow {

// Where closing the slideshow goes back to: the main window's editor and its
// switch to the editor's view. Without them closing changes nothing.
struct WayBack {
    ccZeel* editor = nullptr;
    std::function<void()> showEditorView;
};

// The one slideshow window (made and opened when there is none) given the
// album, at spread 0, set up and brought to the front.
WindowIPS* open(const std::shared_ptr<FolvaneProject>& album, WayBack wayBack);

// The album leaves the main window (closed, or another opened in its place):
// a slideshow of it closes, handing the editor nothing (the spread on show is
// no spread of the album there now), and lets the album go at once.
void albumGoes(const FolvaneProject* album);

} // namespace Slideshow
