#include "widgets/controls/DesktopOpen.h"

#include "app/Answers.h"
#include "app/HandOff.h"
#include "app/TaskMemory.h"
#include "app/ThreadsAhead.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <memory>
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
    const auto tell = [context = QPointer<QObject>(context), then = std::move(then)](bool opened) {
        HandOff::queue(qApp, [context, then, opened] {
            if (context && then)
                then(opened);
        });
    };
    // An opening that found no memory did not open it; one whose telling
    // found none is told as it ended.
    const auto opened = std::make_shared<std::atomic<bool>>(false);
    TaskMemory::start(
        openingThread(),
        [url, tell, opened] {
            opened->store(tryOpen(url));
            tell(opened->load());
        },
        [tell, opened] { tell(opened->load()); });
}

bool open(const QUrl& url)
{
    const bool opened = tryOpen(url);
    if (!opened && url.isValid() && !url.isEmpty())
        MessageSink::show(notOpenedText(url));
    return opened;
}
} // namespace DesktopOpen
