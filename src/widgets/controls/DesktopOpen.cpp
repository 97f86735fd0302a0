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

QString notOpenedText(const QUrl& url, Opening why)
{
    if (why == Opening::NoMemory) {
        if (url.isLocalFile())
            return QStringLiteral("There was not enough memory to open it. You can open it yourself here:\n")
                   + QDir::toNativeSeparators(url.toLocalFile());
        return QStringLiteral("There was not enough memory to open the page in your web browser. You can copy its "
                              "address into your browser:\n")
               + url.toString();
    }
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

void tryOpenBeside(const QUrl& url, QObject* context, std::function<void(Opening opening)> then)
{
    // The call back is made here: an opening, or its telling, that finds no
    // memory is still told, as one that had no memory to be handed on (or
    // as it ended, when it was).
    const auto opening = std::make_shared<std::atomic<Opening>>(Opening::NoMemory);
    const auto told = std::make_shared<HandOff::HandBack>(context, [opening, then = std::move(then)] {
        if (then)
            then(opening->load());
    });
    HandOff::start(openingThread(), [url, opening, told] {
        // Nothing to tell but what the opening holds already.
        TaskMemory::run([&] { opening->store(tryOpen(url) ? Opening::Opened : Opening::NoProgram); }, [] {});
        told->send();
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
