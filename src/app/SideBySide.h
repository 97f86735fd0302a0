#pragma once
// Runs a number of independent pieces of work at the same time: the calling
// thread takes the first, threads of a pool the others as they come free:
// the GUI thread's pieces go to a pool of its own that no other work fills,
// every other thread's to Qt's global pool. A piece no pool thread has come
// to is done by the caller too, so work already running on the pool never
// waits for itself, and nested calls are safe.
#include <QtGlobal>
#include <functional>

namespace SideBySide {
// Calls work(i) for every i in [0, count) and returns when all are done. At
// most limit() pieces run at once. `bytesPerPiece` above 0 is the memory one
// piece holds while it runs: each thread working on the pieces takes that
// much of the lanes' share of the memory budget (MemoryBudget::kLaneBytes)
// while it works, and no other thread joins in while the share is spent, so
// pieces that hold much memory run only as many at once as the budget holds,
// however many cores there are (the calling thread always works, counted
// too). The others wait for a free lane. An exception thrown by a piece is
// rethrown here (the first one) once all have ended. The calling thread's
// stop (WorkStop) goes with the pieces: once it is asked no further piece
// starts, and WorkStopped is thrown here once those under way have ended.
void forEach(int count, const std::function<void(int index)>& work, qsizetype bytesPerPiece = 0);
// True on the GUI thread and on the threads of its pool while they work on
// its pieces: work there must not wait for the shared pool.
bool forTheGuiThread();
// Starts the threads of the GUI thread's pool ahead of its first drawing
// (the application does, as it starts): started by the drawing, each
// thread's start waited for the C library's lock while the first decodes
// took memory.
void startThePoolOfTheGuiThread();
// How many pieces may run at once: the cores the process may use unless a
// limit was set.
int limit();
// Holds forEach to `limit` pieces at once (0 or less: the cores again), and
// the photo loads side by side with it (JpegPrefetch); a run and its test set
// it to compare a one-core and a many-core run, the zeel bench to give the
// run as many cores as it was held to.
void setLimit(int limit);

// While one lives, the work this thread shares out runs on at most half the
// cores, gets threads only after the work of other threads waiting for one,
// and a pool thread helping with it goes to such work as soon as its piece in
// hand is done (a spread being written while the next one is drawn gives way
// to the drawing).
class Background {
public:
    Background();
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

private:
    int m_previous;
};
} // namespace SideBySide
