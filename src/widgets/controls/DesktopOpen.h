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
// more. `then` gets whether the address was handed on, on the GUI thread,
// while `context` still exists. Openings run one at a time, whichever
// thread asks.
void tryOpenBeside(const QUrl& url, QObject* context, std::function<void(bool opened)> then);
// What the user is told when nothing could open the address.
QString notOpenedText(const QUrl& url);
} // namespace DesktopOpen
