#pragma once
// Worker threads that prepare pictures for the window run below the GUI
// thread, so that however many of them decode at once the window still
// answers at once: the system then gives the GUI thread the processor first
// whenever it has work. The pictures of what is on the screen come before
// those of what may be looked at later.
namespace WorkerPriority {
enum class Work {
    OnScreen,   // the editor's canvas pictures: one step below the window
    Background, // the image strip's and the spread strip's thumbnails: below those
};
// Lowers the calling thread's scheduling priority (on Linux its nice value;
// nothing elsewhere). Once per thread: later calls cost a flag test.
void lowerThisThread(Work work);
} // namespace WorkerPriority
