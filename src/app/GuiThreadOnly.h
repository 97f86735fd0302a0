#pragma once
// What only the GUI thread may read (the preference store behind
// appContext().prefs, which the application owns and lets go of as it ends).
// A read from another thread is a fault of the caller's: the work should have
// been handed the value when it started. It is told, never silently taken.
#include <QString>

#include <functional>

namespace GuiThreadOnly {
// True on the application's thread; false on any other, and where there is
// no application (a tool's or a test's thread without one).
bool onIt();

// True on the application's thread (and wherever there is no application
// yet). Elsewhere false, after telling it: the first such read of the process
// goes to the debug log and the warnings with `what` named; every one goes to
// the installed observer.
bool check(const QString& what);

// Told of every read off the GUI thread, on the thread that made it (the
// tests fail the test that did it). Empty: none.
using Observer = std::function<void(const QString& what)>;
void setObserver(Observer observer);
} // namespace GuiThreadOnly
