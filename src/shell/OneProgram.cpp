#include "shell/OneProgram.h"

#include "app/ProgramFolder.h"
#include "shell/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sys/stat.h>

namespace OneProgram {

namespace {
QString runningProgram(const QString& folder)
{
    const qint64 pid = InstanceLock::holderProcess(folder);
    return pid > 0 ? QStringLiteral("Folvane (process %1) is already running with this configuration folder").arg(pid)
                   : QStringLiteral("Folvane is already running with this configuration folder");
}

// Something other than a socket in the socket's place: the running
// program has said so, and no start will ever reach it there.
bool holdsNoSocket(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISSOCK(info.st_mode);
}

Start refused(QString problem)
{
    Start start;
    start.kind = Start::Kind::Refused;
    start.problem = std::move(problem);
    return start;
}
} // namespace

Start begin(const QStringList& files, const Limits& limits)
{
    const QString folder = ProgramFolder::path();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        InstanceLock::Attempt attempt = InstanceLock::tryTake(folder);
        if (attempt.outcome == InstanceLock::Outcome::Taken) {
            Start start;
            start.kind = Start::Kind::Run;
            start.lock = std::move(attempt.lock);
            return start;
        }
        if (attempt.outcome == InstanceLock::Outcome::Unavailable)
            return refused(QStringLiteral("Folvane does not start: it cannot make sure that it runs only once with "
                                          "this configuration folder, as %1.")
                               .arg(attempt.problem));

        const SingleInstance::Place place = SingleInstance::socketPlace();
        if (place.path.isEmpty())
            return refused(QStringLiteral("%1, and this start cannot reach it: %2. Open the album from that "
                                          "window's File menu.")
                               .arg(runningProgram(folder), place.problem));
        switch (SingleInstance::handOverTo(files, place.path, limits.answerMs)) {
        case SingleInstance::Answer::Shown: {
            Start start;
            start.kind = Start::Kind::HandedOver;
            return start;
        }
        case SingleInstance::Answer::TimedOut:
            return refused(QStringLiteral("%1, and it did not answer within %2 seconds, so this start ends "
                                          "without opening anything.")
                               .arg(runningProgram(folder))
                               .arg(limits.answerMs / 1000));
        case SingleInstance::Answer::Unreachable:
            if (holdsNoSocket(place.path))
                return refused(QStringLiteral("%1, and this start cannot reach it: something that is no socket "
                                              "lies at %2. Open the album from that window's File menu.")
                                   .arg(runningProgram(folder), place.path));
            break;
        case SingleInstance::Answer::Ending:
        case SingleInstance::Answer::Dropped:
            // It is ending (what it took of this start, it did not open), or
            // has not begun listening: its lock goes with its process, and
            // this start runs then, with its files.
            break;
        }
        if (waited.elapsed() >= limits.endingMs)
            return refused(QStringLiteral("%1 and has not ended within %2 seconds, so this start ends without "
                                          "opening anything. Start Folvane again once it has ended.")
                               .arg(runningProgram(folder))
                               .arg(limits.endingMs / 1000));
        QThread::msleep(static_cast<unsigned long>(limits.retryMs));
    }
}

} // namespace OneProgram
