#pragma once
// What every thread of the program but the window's does before its first
// work.
namespace WorkerThreads {
// Once for each thread (a flag's test after that; nothing on the GUI
// thread): leaves the C library's arena the window's own blocks come from
// (FreedMemory::leaveTheWindowsArena), and runs as batch work. A batch thread
// keeps the window's weight, so a worker holding a lock the window shares is
// never kept off its processor longer than the window would be; but one the
// window wakes (a pool's thread handed work, the pool starter) no longer
// takes the window's processor from it at once, to leave the window waiting
// behind the other runnable workers for the rest of its step.
void enter();
} // namespace WorkerThreads
