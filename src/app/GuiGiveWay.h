#pragma once
// Long work on the GUI thread that a quit must not wait for: the first
// showing of an album whose one group holds a hundred thousand photos lays
// them out, plans their pictures and draws them for many seconds. The window
// runs such work under GuiGiveWay::run with what answers the window
// meanwhile (its events, the user's input held but for the quit keys); the
// long loops of the work call GuiGiveWay::now() as they go, which, once the
// work has run for a while and then every few tens of milliseconds, lets the
// window answer. A quit answered then calls GuiGiveWay::stop(): the work
// ends at its next check (WorkStopped is thrown up to the outermost run,
// which returns false) and the step the quit left is run from the event
// loop. Work on another thread, or outside a run, never gives way, and the
// checks cost a count when they do not answer.
//
// Events handled while the window answers come in the middle of the work:
// what would redraw or lay out the album again then (a resize, a timer's
// redraw) asks answering() and waits for the work instead (whenDone).
#include "app/WorkStop.h"

#include <functional>

namespace GuiGiveWay {

// The work gives way first once it has run this long, then this often.
constexpr int kFirstAfterMs = 25;
constexpr int kEveryMs = 25;
// Tests give way at every look (0, 0) whatever their machine's speed; the
// program keeps the figures above.
void setTiming(int firstAfterMs, int everyMs);

// Runs `work`; inside an outer run it is part of that one. False when a
// stop ended it (only the outermost run returns then; inner ones throw on).
// An empty `answer` takes the window's (setWindowAnswer); with neither the
// work runs whole, never giving way.
bool run(const std::function<void()>& answer, const std::function<void()>& work);
// What answers the main window while it is there (installed by it, cleared
// with an empty function as it goes); GUI thread.
void setWindowAnswer(std::function<void()> answer);
// From the long loops of the work: gives way when it is time, and throws
// WorkStopped once a stop is asked.
void now();
// From between two steps of the work, each of which may be long (a drop's
// layouts, its drawing): as now(), but the clock is read at every call and
// the first answer comes once kEveryMs have passed, not kFirstAfterMs.
void betweenSteps();
// True while the window answers from within now() (on the GUI thread).
bool answering();
// True inside a run on this thread.
bool underWay();
// From an event answered meanwhile: the work in hand is to end; `then` runs
// from the event loop once it has.
void stop(std::function<void()> then);
// From an event answered meanwhile: `step` runs from the event loop once
// the outermost run has ended (after a stop, only once the quit that
// stopped it is refused: Answers::unlessAQuitDecides).
void whenDone(std::function<void()> step);

} // namespace GuiGiveWay
