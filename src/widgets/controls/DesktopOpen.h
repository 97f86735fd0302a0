#pragma once
// Opening a file or a web address with the desktop's default application,
// through QDesktopServices (never a shell). Tests replace the opener.
#include <QUrl>
#include <functional>

namespace DesktopOpen {
using Opener = std::function<bool(const QUrl& url)>;
// Installs an opener; an empty one restores the desktop's.
void setOpener(Opener opener);
// Hands the address on; returns whether it was handed on.
bool open(const QUrl& url);
} // namespace DesktopOpen
