#pragma once
// The threads that read for the home screen's recent-albums panel, below
// the GUI thread so that the window answers while they read.
class QThreadPool;

namespace HomeScreenThreads {
// The listed albums' project files. A long album's file takes seconds: at
// the program's end the reads not yet started are dropped and a read under
// way is not waited for (it touches no window and ends with the process).
QThreadPool& albumFiles();
// The photos of the card's cover. At the program's end the reads not yet
// started are dropped and only those running are waited for.
QThreadPool& coverPhotos();
// Lowers the calling worker below the window (its work is on the screen).
void lowerThisThread();
} // namespace HomeScreenThreads
