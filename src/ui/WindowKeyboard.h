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

// As adopt, for a box that asks or tells (a question, a notice): the keys
// that answer it (Return, Enter, Escape, Space) act only once it has been on
// the screen for a moment (kSeenMs), and a key held down is never taken as
// its answer. A key typed just before the box came, meant for the window
// below, does not answer what the photographer has not seen.
void adoptBox(QWidget* box, Keys keys = {});
constexpr int kSeenMs = 400;
// Whether the box takes the keys that answer it now.
bool takesAnswerKeys(const QWidget* box);
// Tests: how long a box is on the screen before it takes them (kSeenMs
// unless set; negative: kSeenMs again).
void setSeenMs(int ms);

} // namespace WindowKeyboard
