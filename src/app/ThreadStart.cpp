#include "app/ThreadStart.h"

#include "app/DebugLog.h"
#include "app/WorkerThreads.h"

#include <QStringList>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include <sys/time.h>
#include <unistd.h>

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

// What is said, around the system's reason; the plain text, without it, for
// when there is no memory to put the two together.
#define FOLVANE_REFUSED_LEAD "Folvane cannot go on: the system refused it a new thread"
#define FOLVANE_REFUSED_REST                                                                                            \
    ". The memory or the number of threads a program may use here is at its limit. Folvane ends now without "        \
    "saving: the album file stays as it was last saved."
constexpr const char* kPlainText = FOLVANE_REFUSED_LEAD FOLVANE_REFUSED_REST;

// The end the refusal's text promised comes within this, whatever holds the
// thread it was handed to (a call to the session bus that never answers, a
// disk): the system ends the process.
constexpr suseconds_t kEndsWithinUs = 900000;

void endNow(int) { ::_exit(1); }

void armTheEnd() noexcept
{
    struct sigaction action {};
    action.sa_handler = endNow;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    itimerval within{};
    within.it_value.tv_usec = kEndsWithinUs;
    ::setitimer(ITIMER_REAL, &within, nullptr);
}

void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt gives its own handler as the one before when no other was set.
    if (earlierHandler)
        earlierHandler(type, context, message);
    // QThread::start() says so as it fails, from the thread that asked for
    // the thread (a pool's start runs there), and leaves the work it was to
    // run where nothing runs it. Nothing may leave here: Qt calls the
    // handler where an exception ends the program.
    if (type != QtCriticalMsg && type != QtWarningMsg)
        return;
    static const QString kCreationFailed = QStringLiteral("QThread::start: Thread creation error");
    if (!message.startsWith(kCreationFailed))
        return;
    QString reason;
    try {
        reason = message.mid(kCreationFailed.size()).trimmed();
        if (reason.startsWith(QLatin1Char('(')) && reason.endsWith(QLatin1Char(')')))
            reason = reason.mid(1, reason.size() - 2);
    } catch (...) {
        reason.clear();
    }
    ThreadStart::refused(reason);
}
} // namespace

QString ThreadStart::refusedText(const QString& reason)
{
    if (reason.isEmpty())
        return QString::fromLatin1(kPlainText);
    return QStringLiteral(FOLVANE_REFUSED_LEAD " (%1)" FOLVANE_REFUSED_REST).arg(reason);
}

void ThreadStart::refused(const QString& reason) noexcept
{
    // Told where the memory may be gone too: what cannot be made of the text
    // gives way to its plain form, and the end still comes.
    const bool first = !refusedOnce.exchange(true);
    QString text;
    QByteArray bytes;
    try {
        text = refusedText(reason);
        bytes = text.toLocal8Bit();
        DebugLog::ZSSaveDebugLog(text);
    } catch (...) {
    }
    if (!first)
        return;
    std::function<void(const QString&)> end;
    {
        const std::lock_guard held(reactionLock());
        if (toldForTests) {
            try {
                toldForTests->push_back(text.isEmpty() ? QString::fromLatin1(kPlainText) : text);
            } catch (...) {
            }
            return;
        }
        try {
            end = reaction();
        } catch (...) {
        }
    }
    std::fprintf(stderr, "%s\n", bytes.isEmpty() ? kPlainText : bytes.constData());
    std::fflush(stderr);
    armTheEnd();
    if (end) {
        try {
            end(text.isEmpty() ? QString::fromLatin1(kPlainText) : text);
            return;
        } catch (...) {
        }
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
        std::thread([work = std::move(work)] {
            WorkerThreads::enter();
            work();
        }).detach();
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
