#pragma once
// Memory mappings the GUI thread lets go of, returned to the system by a
// thread of their own. Unmapping a picture's megabytes takes the process's
// address-space lock and frees its pages one after another: milliseconds
// for a spread's picture, which the window spent in the middle of a page
// turn or an opening. The GUI thread only writes the mapping into a ring no
// other thread writes to and wakes the unmapping thread (neither waits for
// it); what does not fit the ring is unmapped at once, as elsewhere.
#include <QtGlobal>

#include <atomic>
#include <cstddef>

namespace WindowUnmaps {
// Unmaps [address, address + length) at once, or on the GUI thread hands it
// to the unmapping thread; `count`, when given, is lowered by one once the
// mapping is gone (a count of mappings alive, which the system bounds).
void unmap(void* address, size_t length, std::atomic<qsizetype>* count = nullptr);
// The bytes handed over and not yet unmapped.
qsizetype pendingBytes();
// Returns once everything handed over before the call is unmapped: for a
// thread that found no memory, which may be what is still to be given back.
void drain();
} // namespace WindowUnmaps
