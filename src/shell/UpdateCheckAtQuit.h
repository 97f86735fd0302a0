#pragma once
// The quit's look at the maker's version file, taken only when a downloaded
// update waits to be installed and the platform installs at a quit
// (SoftwareUpdate::quitInstalls): the answer can change nothing otherwise,
// and the wait's window says what the quit will do only where it does it. While the quit waits for it (up to its
// time-out of 4 s) the quit's wait window says so (QuitWait), and its
// button, Escape or Return stop the wait: the program then quits without
// installing.
class QWidget;

namespace UpdateCheckAtQuit {
// Installs the downloaded free update the version file still stands for;
// nothing, and nothing asked, when no update waits.
void run();
// The wait's window while it shows (tests), else null.
QWidget* windowOnShow();
} // namespace UpdateCheckAtQuit
