#pragma once
// Opening a file or a web address with the desktop's default application,
// through QDesktopServices (never a shell). Tests replace the opener.
//
// When nothing opens it (a desktop without a launcher or a browser), the
// user is told, with the path or the address to open by hand.
#include <QString>
#include <QUrl>
#include <functional>

class QObject;

namespace DesktopOpen {
// What became of an opening asked for beside the window.
enum class Opening {
    Opened,    // handed on to the desktop's program
    NoProgram, // the desktop found no program for it
    NoMemory,  // there was not enough memory to hand it on
};
using Opener = std::function<bool(const QUrl& url)>;
// Installs an opener; an empty one restores the desktop's.
void setOpener(Opener opener);
// Hands the address on; returns whether it was handed on (when not, the
// user has been told).
bool open(const QUrl& url);
// Hands the address on and tells nobody: for a caller whose own message
// says what did not open, so the photographer meets one message, not two.
bool tryOpen(const QUrl& url);
// As tryOpen, beside the window: the desktop's launcher is a process this
// one starts, which holds the calling thread for a tenth of a second and
// more. `then` gets what became of the opening, on the GUI thread, while
// `context` (an object of the GUI thread) still exists; it hears even when
// memory runs out on the way. Openings run one at a time, whichever thread
// asks.
void tryOpenBeside(const QUrl& url, QObject* context, std::function<void(Opening opening)> then);
// What the user is told when the address could not be opened, by its cause:
// no program found for it (the default), or no memory to hand it on.
QString notOpenedText(const QUrl& url, Opening why = Opening::NoProgram);
} // namespace DesktopOpen
