#pragma once
// The threads that read for the home screen's recent-albums panel: the
// listed albums' project files and the photos of the card's cover. They run
// below the GUI thread, so that the window answers while a long album is
// read; at the program's end the reads not yet started are dropped and only
// those running are waited for.
class QThreadPool;

namespace HomeScreenThreads {
QThreadPool& pool();
// Lowers the calling worker below the window (its work is on the screen).
void lowerThisThread();
} // namespace HomeScreenThreads
