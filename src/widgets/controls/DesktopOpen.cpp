#include "widgets/controls/DesktopOpen.h"

#include "app/Answers.h"
#include "app/HandOff.h"
#include "app/ThreadsAhead.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QThreadPool>

#include <mutex>

namespace {
// One opening at a time: the desktop services keep what they found of the
// desktop's launcher without a lock of their own.
std::mutex openingLock;

DesktopOpen::Opener& installed()
{
    static DesktopOpen::Opener opener;
    return opener;
}

// The openings asked for beside the window, one after another.
QThreadPool& openingThread()
{
    static QPointer<QThreadPool> pool;
    return ThreadsAhead::oneThreadOfTheApplication(pool);
}
} // namespace

namespace DesktopOpen {
void setOpener(Opener opener)
{
    const std::lock_guard lock(openingLock);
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
    const std::lock_guard lock(openingLock);
    return installed() ? installed()(url) : QDesktopServices::openUrl(url);
}

void tryOpenBeside(const QUrl& url, QObject* context, std::function<void(bool opened)> then)
{
    HandOff::start(openingThread(), [url, context = QPointer<QObject>(context), then = std::move(then)] {
        const bool opened = tryOpen(url);
        HandOff::queue(qApp, [context, then, opened] {
            if (context && then)
                then(opened);
        });
    });
}

bool open(const QUrl& url)
{
    const bool opened = tryOpen(url);
    if (!opened && url.isValid() && !url.isEmpty())
        MessageSink::show(notOpenedText(url));
    return opened;
}
} // namespace DesktopOpen
