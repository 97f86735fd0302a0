#pragma once
// How every window of the program meets the keyboard: when it opens it is
// raised and takes the keyboard (a window manager that gives a new window no
// focus leaves the keys with the window it came from otherwise), a window
// without a parent is kept above the window it was opened from (a click
// there does not bury it), and Escape and Return that no control of the
// window took run its Cancel or Close and its default button. Each window
// adopts this once, where it is made.
#include <functional>

class QWidget;

namespace WindowKeyboard {

struct Keys {
    // The window's Cancel or Close; empty: Escape is left to the window.
    std::function<void()> escape;
    // Its default button; empty: Return is left to the window.
    std::function<void()> enter;
};

void adopt(QWidget* window, Keys keys = {});

} // namespace WindowKeyboard
