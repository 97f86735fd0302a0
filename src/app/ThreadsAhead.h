#pragma once
// A pool's threads started before its first work, from one of its own
// threads, and kept. A thread pool starts a thread on the thread that hands
// it work: the window's first album handed the decoding, strip and spread
// pools their work on the GUI thread, which then made some forty threads
// while the first decodes took the process's memory map for their pictures,
// and each new thread's stack waited for it.
#include <QPointer>

#include <functional>

class QThreadPool;

namespace ThreadsAhead {
// The stack each of the program's worker threads gets. The system's default
// (8 MB of address space a thread) made the fifty-odd idle workers alone take
// some 400 MB of it; what they run (decoders, scaling, a painter, a
// transfer) needs far less, also under the sanitizers.
constexpr unsigned kWorkerStackBytes = 2u << 20;
// Gives the pool's threads started from now on a worker's stack. Call it
// where the pool is made, before any work is handed to it (startAll does).
void giveWorkerStacks(QThreadPool& pool);
// Starts as many threads as `pool` may run, all but the first from the
// first of them, each on a worker's stack, and keeps them waiting however
// long no work comes (the pool lets them go when it ends). `started`, when given, is called on the
// thread that started the others once they all run, with their number.
// Call it where the pool is made, before any work is handed to it.
void startAll(QThreadPool& pool, std::function<void(int started)> started = {});
// A pool of the program's own that belongs to no window, running at most
// `threads` at once, its threads started ahead; as the application quits
// what waits in it is let go and only what runs is waited for. Made once
// by its caller and kept for the program's life.
QThreadPool* programPool(int threads);
// The pool `kept` points to, made first if there is none: one thread on a
// worker's stack, owned by the application object, whose end waits for
// what runs there. For work done one piece at a time beside the window.
QThreadPool& oneThreadOfTheApplication(QPointer<QThreadPool>& kept);
} // namespace ThreadsAhead
