#pragma once
// A notice that work brings at a time of its own (a service's reply that
// comes seconds after the album opened), not in answer to what the
// photographer has just done. Told in a box as every notice is, but never
// under the photographer's typing, where the box would take the keys meant
// for the canvas: it comes from the event loop once no key has been pressed
// in the program for a moment (kRestMs) and no other box or question is
// open. One about an album that goes before it is told is not told
// (Answers::withdrawAbout); while a quit decides it is kept as every notice
// is, and when the program ends it goes to the standard error. GUI thread.
#include <QString>

#include <functional>

namespace LateNotice {

// How long the keyboard rests before a late notice comes.
constexpr int kRestMs = 1500;

// The keys are watched from now on (the application does so as it starts);
// before, the keyboard counts as resting.
void watchTheKeyboard();
// Told at once while the keyboard rests and no box is open, else once that
// is so.
void tell(const QString& text);

// How many wait to be told.
int waiting();

// From Answers: the album went, or the program ends (its notices are
// written out) or starts anew (they are dropped).
void withdrawAbout(const void* album);
void programEnds();
void dropAll();

// Tests: the clock the rest is measured on (milliseconds of a steady
// clock; empty: the real one), and a look now rather than at the next turn
// of the timer.
void setClock(std::function<qint64()> clock);
void lookNow();

} // namespace LateNotice
