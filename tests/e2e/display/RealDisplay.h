#pragma once
// What a photographer does to a window on a real display (an X server with
// a window manager, tests/support/real-display): keys typed into the window
// that has the keyboard, and the window manager's close (its close box, its
// close key), which reaches the window as the window system's own request.
#include "support/Patience.h"
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace RealDisplay {

// True when the test runs on an X server (not the offscreen platform).
bool present();
// Types a key (an X key name: "Escape", "Return", "ctrl+q") into whatever
// window has the keyboard, as the keyboard would.
bool type(const QString& key);
// Clicks the middle of a control with the pointer, as the mouse would.
bool click(const QWidget* control);
// Gives the X server's test extension the pointer's commands in this order
// (xdotool's: "mousemove --sync X Y", "mousedown 1", "click 3", …), as the
// mouse would give them ("key --clearmodifiers ctrl+z" for a key); true
// once the server has acted on all of them.
bool pointer(const QStringList& commands);
// Runs the events until the program has taken every input the window
// system had for `window` before this call (at most Patience::kMs): a mark another
// client puts on the window comes back to the program after them, and
// what the program made of them is delivered in the turn after. True once
// it has.
bool inputTaken(const QWidget* window);
// Whether the X server holds the pointer's button (1 the left) pressed.
bool buttonHeld(int button);
// Asks the window to close as the window manager does for its close box:
// WM_DELETE_WINDOW sent to the window.
void closeAsTheWindowManagerDoes(const QWidget* window);
// The window is on the screen and has the keyboard: Qt's focus window and
// the X server's focus both, so a key typed now reaches it.
bool hasTheKeyboard(const QWidget* window);
// Runs the events until the window is on the screen and has the keyboard
// (at most Patience::kMs); true when it has it.
bool waitForTheKeyboard(const QWidget* window);
// Runs the events until `done` holds (at most `limitMs`).
bool waitFor(const std::function<bool()>& done, int limitMs = Patience::kMs);

} // namespace RealDisplay
