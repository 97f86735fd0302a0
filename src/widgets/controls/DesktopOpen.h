#pragma once
// Opening a file or a web address with the desktop's default application,
// through QDesktopServices (never a shell). Tests replace the opener.
//
// When nothing opens it (a desktop without a launcher or a browser), the
// user is told, with the path or the address to open by hand.
#include <QString>
#include <QUrl>
#include <functional>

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
// What the user is told when nothing could open the address.
QString notOpenedText(const QUrl& url);
} // namespace DesktopOpen
