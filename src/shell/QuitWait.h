#pragma once
// The one window a quit shows while it waits for something that may take
// longer than a quit should: the maker's server (a downloaded update to
// install), a crash report on its way, a disk that has not yet taken the
// settings, the transfers it stopped. Titled "Quitting Folvane", it says
// what the quit waits for, and its one button (Return and Escape press it
// too) ends the wait: the program then quits without it.
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace QuitWait {

struct Shown {
    QString name;       // the window's object name
    QString text;       // what the quit waits for
    QString button;     // the button's caption
    QString buttonName; // its object name
};

// Shows the window while `work` runs (the work runs the events meanwhile);
// the button calls `stop`, which is to end the work.
void showWhile(const Shown& shown, const std::function<void()>& stop, const std::function<void()>& work);

// A wait that ends this soon is not shown: the quit is over before a
// window would be seen.
inline constexpr int kShowAfterMs = 200;

// Runs the events until `ended` answers true (true), the button is pressed
// or `limitMs` has passed (false; -1: no limit). The window shows once the
// wait has lasted kShowAfterMs.
bool until(const Shown& shown, const std::function<bool()>& ended, int limitMs = -1);

// For a wait that runs no events of its own (the event loop goes on): the
// window shows once kShowAfterMs have passed, for as long as the object
// returned lives; its button calls `pressed`.
std::unique_ptr<QObject> showSoon(const Shown& shown, std::function<void()> pressed);

// The window while it shows, else null.
QWidget* windowOnShow();

} // namespace QuitWait
