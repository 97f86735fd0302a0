#pragma once
// Runs a number of independent pieces of work at the same time: the calling
// thread takes the first, idle threads of Qt's global pool the others. A
// piece no pool thread is free for is done by the caller too, so work already
// running on the pool never waits for itself, and nested calls are safe.
#include <functional>

namespace SideBySide {
// Calls work(i) for every i in [0, count) and returns when all are done. At
// most limit() pieces run at once, and at most `atOnce` when that is above 0
// (pieces that each hold much memory); the others wait for a free lane. An
// exception thrown by a piece is rethrown here (the first one) once all have
// ended.
void forEach(int count, const std::function<void(int index)>& work, int atOnce = 0);
// How many pieces may run at once: the machine's cores unless a limit was set.
int limit();
// Holds forEach to `limit` pieces at once (0 or less: the machine's cores
// again); a run and its test set it to compare a one-core and a many-core run.
void setLimit(int limit);
} // namespace SideBySide
