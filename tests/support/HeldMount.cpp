#include "support/HeldMount.h"

#include "support/FatCard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int kLongestHoldMs = 30000;
constexpr int kGenerousMs = 20000;

// Where the kernel keeps a thread that waits for a FUSE daemon's answer.
bool waitsAtFuse(const QString& task)
{
    QFile wchan(QStringLiteral("/proc/self/task/%1/wchan").arg(task));
    if (!wchan.open(QIODevice::ReadOnly))
        return false;
    const QByteArray where = wchan.readAll().trimmed();
    return where == "request_wait_answer" || where.startsWith("fuse_");
}

QString guiThread() { return QString::number(::getpid()); }

// Every thread of the process has stopped (a signal's stop takes effect as
// each thread is next scheduled, which a busy machine delays: a look made
// meanwhile would still be answered).
bool allStopped(pid_t pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList ids = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (ids.isEmpty())
        return false;
    for (const QString& id : ids) {
        QFile stat(tasks + QLatin1Char('/') + id + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype at = line.lastIndexOf(')');
        if (at < 0 || at + 2 >= line.size() || line.at(at + 2) != 'T')
            return false;
    }
    return true;
}

} // namespace

struct HeldMount::State {
    explicit State(const QString& folder) : card(folder) {}

    FatCard card;
    QProcess daemon;
    pid_t pid = 0; // the daemon's
    bool mounted = false;

    std::mutex lock;
    std::condition_variable changed;
    bool held = false;       // under lock
    bool ending = false;     // under lock
    std::atomic<bool> windowWaited{false};
    std::atomic<qint64> watcher{0}; // the watching thread's id
    std::thread watching;

    void signal(int number)
    {
        if (pid > 0)
            ::kill(pid, number);
    }

    // While held: the GUI thread met at the mount, or the hold lasted too
    // long, ends it.
    void watch()
    {
        watcher = qint64(::gettid());
        std::unique_lock locked(lock);
        while (!ending) {
            if (!held) {
                changed.wait(locked, [this] { return held || ending; });
                continue;
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestHoldMs);
            while (held && !ending) {
                if (waitsAtFuse(guiThread())) {
                    windowWaited = true;
                    break;
                }
                if (std::chrono::steady_clock::now() >= until) {
                    fprintf(stderr, "HeldMount: held for %d ms, released\n", kLongestHoldMs);
                    break;
                }
                changed.wait_for(locked, std::chrono::milliseconds(2));
            }
            if (held) {
                held = false;
                signal(SIGCONT);
                changed.notify_all();
            }
        }
    }
};

QString HeldMount::whyNot()
{
    const QString fuse = FatCard::whyNot();
    if (!fuse.isEmpty())
        return fuse;
    const QString missing = FatCard::missingTool();
    return missing.isEmpty() ? QString() : missing + QStringLiteral(" is missing");
}

HeldMount::HeldMount(const QString& folder) : m(std::make_unique<State>(folder))
{
    if (!m->card.made())
        return;
    // No names or attributes kept: each look reaches the daemon.
    m->daemon.setStandardOutputFile(QProcess::nullDevice());
    m->daemon.setStandardErrorFile(QProcess::nullDevice());
    m->daemon.start(FatCard::tool("fusefat"),
                    {QStringLiteral("-f"), QStringLiteral("-o"),
                     QStringLiteral("rw+,entry_timeout=0,attr_timeout=0,negative_timeout=0"), m->card.image(),
                     m->card.path()});
    if (!m->daemon.waitForStarted(kGenerousMs))
        return;
    m->pid = pid_t(m->daemon.processId());
    QDeadlineTimer deadline(kGenerousMs);
    while (!FatCard::isFuseMount(m->card.path()) && !deadline.hasExpired()
           && m->daemon.state() == QProcess::Running)
        QThread::msleep(5);
    m->mounted = FatCard::isFuseMount(m->card.path());
    m->watching = std::thread([state = m.get()] { state->watch(); });
}

HeldMount::~HeldMount()
{
    release();
    {
        const std::lock_guard locked(m->lock);
        m->ending = true;
        m->changed.notify_all();
    }
    if (m->watching.joinable())
        m->watching.join();
    if (m->daemon.state() != QProcess::NotRunning) {
        // Lazily: a file still open on it (a look that took long) leaves
        // it busy, and the mount still goes from sight at once.
        QProcess::execute(FatCard::tool("fusermount"), {QStringLiteral("-uz"), m->card.path()});
        if (!m->daemon.waitForFinished(kGenerousMs)) {
            m->daemon.kill();
            m->daemon.waitForFinished(kGenerousMs);
        }
    }
}

bool HeldMount::mounted() const { return m->mounted; }

QString HeldMount::path() const { return m->card.path(); }

void HeldMount::hold()
{
    {
        const std::lock_guard locked(m->lock);
        if (m->held || !m->mounted)
            return;
        m->held = true;
        m->signal(SIGSTOP);
        m->changed.notify_all();
    }
    // Held once the daemon is seen stopped, not merely signalled.
    QDeadlineTimer deadline(kGenerousMs);
    while (!allStopped(m->pid) && !deadline.hasExpired())
        QThread::msleep(1);
}

void HeldMount::release()
{
    const std::lock_guard locked(m->lock);
    if (!m->held)
        return;
    m->held = false;
    m->signal(SIGCONT);
    m->changed.notify_all();
}

bool HeldMount::held() const
{
    const std::lock_guard locked(m->lock);
    return m->held;
}

int HeldMount::looksWaiting() const
{
    const QString watcher = QString::number(m->watcher.load());
    int waiting = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (task != guiThread() && task != watcher && waitsAtFuse(task))
            ++waiting;
    return waiting;
}

bool HeldMount::waitForALook() const
{
    QDeadlineTimer deadline(kGenerousMs);
    while (held() && looksWaiting() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return held() && looksWaiting() > 0;
}

bool HeldMount::windowWaited() const { return m->windowWaited.load(); }
