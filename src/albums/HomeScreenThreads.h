#pragma once
#include "app/HandOff.h"
// The threads that read for the home screen's recent-albums panel, below
// the GUI thread so that the window answers while they read. A read is
// handed, when it is started on the GUI thread, everything it needs as
// values (the file's path, the settings, the album size); it never reaches
// the preference store, the application or the panel, so nothing has to
// wait for it: a read that outlives its panel drops what it read.
#include <QtGlobal>

#include <functional>
#include <mutex>

class QThreadPool;

namespace HomeScreenThreads {
// The listed albums' project files. A long album's file takes seconds: at
// the program's end the reads not yet started are dropped and a read under
// way is not waited for (it ends with the process).
QThreadPool& albumFiles();
// The photos of the card's cover. At the program's end the reads not yet
// started are dropped and only those running are waited for.
QThreadPool& coverPhotos();

// Where the reads of one piece of the panel's work (its list's fill, its
// card's cover) hand their results back: the work's current round, under a
// lock. A read hands its result to the GUI thread only while its round is
// the current one; the panel ends the receiver before it goes. Shared by
// the panel and its reads.
class Receiver {
public:
    // On the GUI thread: a new round begins; the reads of earlier ones are
    // dropped.
    void begin(quint64 round);
    // On the GUI thread, as the panel goes: every read is dropped.
    void end();
    // Whether the round is still the current one (a read not begun yet
    // need not read at all).
    bool current(quint64 round) const;
    // Queues the work to the GUI thread while the round is current and
    // the panel lives; otherwise drops it (false).
    bool handBack(quint64 round, std::function<void()> work);
    // The same for a call back made where the read started: sent (which
    // allocates nothing) while the round is current and the panel lives.
    bool send(quint64 round, HandOff::HandBack& back);

private:
    mutable std::mutex m_lock;
    quint64 m_round = 0;
    bool m_ended = false;
};
} // namespace HomeScreenThreads
