#include "widgets/controls/DesktopOpen.h"

#include "app/Answers.h"

#include <QDesktopServices>
#include <QDir>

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

QString notOpenedText(const QUrl& url)
{
    if (url.isLocalFile())
        return QStringLiteral("No program was found on this computer to open it. You can open it yourself here:\n")
               + QDir::toNativeSeparators(url.toLocalFile());
    return QStringLiteral("No web browser was found on this computer to open the page. You can copy its address "
                          "into your browser:\n")
           + url.toString();
}

bool tryOpen(const QUrl& url)
{
    return installed() ? installed()(url) : QDesktopServices::openUrl(url);
}

bool open(const QUrl& url)
{
    const bool opened = tryOpen(url);
    if (!opened && url.isValid() && !url.isEmpty())
        MessageSink::show(notOpenedText(url));
    return opened;
}
} // namespace DesktopOpen
