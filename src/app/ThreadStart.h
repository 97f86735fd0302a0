#pragma once
// A thread the program needs that the system refuses to make (the address
// space or the number of threads a process may use is at its limit). Work
// handed to a thread that never ran never runs: the window waited for good,
// blank or half-drawn, and its quit for writes that would never be made.
// Every refusal the program meets comes here, once for the process: it is
// said, and the program ends without saving anything.
#include <QString>

#include <functional>

namespace ThreadStart {
// What the photographer is told; `reason` is the system's word for the
// refusal where it gave one.
QString refusedText(const QString& reason);

// Tells of a refusal, from any thread: the first puts the text on the
// standard error and in the debug log, calls what whenRefused() set (by
// default the process ends with 1 at once) and ends the process with 1
// within a second whatever that end waits for; later ones are only logged.
void refused(const QString& reason) noexcept;
// Whether a thread start has been refused in this process.
bool wasRefused();
// What a refusal does. It runs on the thread that met the refusal, which may
// hold a pool's lock: it only hands the end to a thread that can carry it
// out.
void whenRefused(std::function<void(const QString& text)> end);

// Qt's own threads (a pool's, a QThread's) tell a start that failed only in
// a warning: from now on that warning is a refusal too.
void watchQtStarts();

// Starts `work` on a detached thread of its own; false, with the refusal
// told, when the system does not make the thread.
bool detached(std::function<void()> work);

// For tests: while one lives, a refusal is recorded here instead of ending
// the process, and the process counts as having met none before; with
// `refuseAll`, detached() is refused every thread it asks for.
class RefusalsForTests {
public:
    explicit RefusalsForTests(bool refuseAll = false);
    ~RefusalsForTests();
    RefusalsForTests(const RefusalsForTests&) = delete;
    RefusalsForTests& operator=(const RefusalsForTests&) = delete;
    // The texts the refusals told so far, in order (the first ended the
    // program).
    QStringList told() const;
};
} // namespace ThreadStart
