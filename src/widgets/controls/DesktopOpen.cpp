#include "widgets/controls/DesktopOpen.h"

#include <QDesktopServices>

namespace {
DesktopOpen::Opener& installed()
{
    static DesktopOpen::Opener opener;
    return opener;
}
} // namespace

namespace DesktopOpen {
void setOpener(Opener opener)
{
    installed() = std::move(opener);
}

bool open(const QUrl& url)
{
    if (installed())
        return installed()(url);
    return QDesktopServices::openUrl(url);
}
} // namespace DesktopOpen
