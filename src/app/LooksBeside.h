#pragma once
// Looks at files other than the album open, being opened or being saved (an
// album file saved linked to Galvo, a recent album, the file an upload was
// sent from) run beside the window, never on its thread. Such a file may lie
// on a disk that does not answer (a network share whose server went to
// sleep, an sshfs whose link dropped, a stopped FUSE daemon), where a look
// waits in the kernel for as long as the disk is away, and no call there can
// be cancelled. The work is handed values only (paths, records), never what
// the window owns, and hands its answer back (HandOff::queue). The window
// never waits for it; at the program's end a look still waiting is left
// with the process, and only the records' line (inTurn) is waited for, with
// what it waits for said and Quit Now to end the wait.
#include "app/TaskMemory.h"

#include <QString>

#include <functional>
#include <optional>

class QThreadPool;

namespace LooksBeside {

// The threads of the looks that go apart: each starts at once, whatever
// other looks wait for (hand work to it through TaskMemory::startHandingBack).
QThreadPool& apart();

// Runs the work once all work handed here before it has ended, one at a
// time: the records of which album file is linked to which of Galvo's
// albums change, and are read, in the order the saves and the questions
// came. Work that waits for a disk holds the work after it.
void inTurn(std::function<void()> work);
// The same for a look whose answer goes back to the GUI thread, as
// TaskMemory::startHandingBack hands it: `done` runs there while `context`
// lives.
template <class Result>
void inTurnHandingBack(QObject* context, std::function<std::optional<Result>()> work,
                       std::function<std::optional<Result>()> ranOut, std::function<void(Result)> done);
// All work handed to inTurn() has ended.
bool inTurnEnded();

// Names the file a look looks at while it does (on the thread it runs on):
// for the records' line, what it waits for is said while it waits.
class Looking {
public:
    explicit Looking(const QString& file);
    ~Looking();
    Looking(const Looking&) = delete;
    Looking& operator=(const Looking&) = delete;

private:
    QString m_before;
};

// A look lasting this long waits for a disk that does not answer at once:
// it is said.
inline constexpr int kSaidAfterMs = 200;

// The file the records' line has been looking at for at least `ms`; empty
// when it looks at none that long.
QString inTurnWaitsFor(int ms = kSaidAfterMs);

// Tests: waits until every look started has ended.
void waitForDone();

namespace detail {
QThreadPool& inTurnPool();
// Counts work handed in; its run holds a Turn (on the records'
// line, its end counted however it ends).
void handedIn();
class Turn {
public:
    Turn();
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
};
} // namespace detail

template <class Result>
void inTurnHandingBack(QObject* context, std::function<std::optional<Result>()> work,
                       std::function<std::optional<Result>()> ranOut, std::function<void(Result)> done)
{
    detail::handedIn();
    TaskMemory::startHandingBack<Result>(
        detail::inTurnPool(), context,
        [work = std::move(work)]() -> std::optional<Result> {
            const detail::Turn turn;
            return work();
        },
        std::move(ranOut), std::move(done));
}

} // namespace LooksBeside
