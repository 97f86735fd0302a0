#include "app/ThreadStart.h"

#include "app/DebugLog.h"

#include <QStringList>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
std::atomic<bool> refusedOnce{false};
std::atomic<bool> refuseAllForTests{false};

std::mutex& reactionLock()
{
    static std::mutex lock;
    return lock;
}

std::function<void(const QString&)>& reaction() // under reactionLock
{
    static std::function<void(const QString&)> end;
    return end;
}

QStringList* toldForTests = nullptr; // under reactionLock

QtMessageHandler earlierHandler = nullptr;

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt gives its own handler as the one before when no other was set.
    if (earlierHandler)
        earlierHandler(type, context, message);
    // QThread::start() says so as it fails, from the thread that asked for
    // the thread (a pool's start runs there), and leaves the work it was to
    // run where nothing runs it.
    static const QString kCreationFailed = QStringLiteral("QThread::start: Thread creation error");
    if ((type == QtCriticalMsg || type == QtWarningMsg) && message.startsWith(kCreationFailed)) {
        QString reason = message.mid(kCreationFailed.size()).trimmed();
        if (reason.startsWith(QLatin1Char('(')) && reason.endsWith(QLatin1Char(')')))
            reason = reason.mid(1, reason.size() - 2);
        ThreadStart::refused(reason);
    }
}
} // namespace

QString ThreadStart::refusedText(const QString& reason)
{
    const QString why = reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
    return QStringLiteral("Folvane cannot go on: the system refused it a new thread%1. The memory or the number of "
                          "threads a program may use here is at its limit. Folvane ends now without saving: the "
                          "album file stays as it was last saved.")
        .arg(why);
}

void ThreadStart::refused(const QString& reason)
{
    const QString text = refusedText(reason);
    DebugLog::ZSSaveDebugLog(text);
    if (refusedOnce.exchange(true))
        return;
    std::function<void(const QString&)> end;
    {
        const std::lock_guard held(reactionLock());
        if (toldForTests) {
            toldForTests->push_back(text);
            return;
        }
        end = reaction();
    }
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    if (end) {
        end(text);
        return;
    }
    std::_Exit(1);
}

bool ThreadStart::wasRefused()
{
    return refusedOnce.load();
}

void ThreadStart::whenRefused(std::function<void(const QString& text)> end)
{
    const std::lock_guard held(reactionLock());
    reaction() = std::move(end);
}

void ThreadStart::watchQtStarts()
{
    static std::once_flag installed;
    std::call_once(installed, [] { earlierHandler = qInstallMessageHandler(watchMessages); });
}

bool ThreadStart::detached(std::function<void()> work)
{
    try {
        if (refuseAllForTests.load())
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error& error) {
        refused(QString::fromLocal8Bit(error.code().message().c_str()));
        return false;
    }
}

ThreadStart::RefusalsForTests::RefusalsForTests(bool refuseAll)
{
    const std::lock_guard held(reactionLock());
    toldForTests = new QStringList;
    refusedOnce = false;
    refuseAllForTests = refuseAll;
}

ThreadStart::RefusalsForTests::~RefusalsForTests()
{
    const std::lock_guard held(reactionLock());
    delete toldForTests;
    toldForTests = nullptr;
    refusedOnce = false;
    refuseAllForTests = false;
}

QStringList ThreadStart::RefusalsForTests::told() const
{
    const std::lock_guard held(reactionLock());
    return toldForTests ? *toldForTests : QStringList();
}
