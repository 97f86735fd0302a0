#pragma once
// The worker threads on which background transfers run.
class QThreadPool;

namespace Net {
QThreadPool& transferThreads();
} // namespace Net
