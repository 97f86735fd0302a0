#pragma once
// The worker threads on which background transfers run, and the stop of
// every transfer still under way when the process ends.
class QThreadPool;

namespace Net {
QThreadPool& transferThreads();

// Every transfer under way now, on any thread, ends as a cancelled one does:
// at once once its connection is made (the connection is cut), otherwise at
// its next progress call (within a second); later ones run as usual.
// The process's end uses it: a stopped upload's request, or a reply a
// service holds back, does not keep the process, and its lock, until the
// transfer's time-outs end it.
void stopTransfersUnderWay();
// How many times that has been done: a run started at one count is stopped
// once the count has moved on.
int transferStops();

// Whether the transfers handed to those threads have ended, as the process's
// end waits for them: the threads are idle or, once the system has refused
// a thread (whose transfer never begins, and which the pool counts busy for
// good), none of them runs a transfer.
bool transfersEnded();

// Held by a transfer while it runs on those threads.
class TransferRunning {
public:
    TransferRunning();
    ~TransferRunning();
    TransferRunning(const TransferRunning&) = delete;
    TransferRunning& operator=(const TransferRunning&) = delete;
};
} // namespace Net
