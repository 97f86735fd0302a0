#include "shell/OneProgram.h"

#include "app/ProgramFolder.h"
#include "app/StoreFileRead.h"
#include "shell/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <utility>

#include <sys/stat.h>

namespace OneProgram {

namespace {
QString runningProgram(const InstanceLock::Holder& holder)
{
    if (holder.process > 0)
        return QStringLiteral("Folvane (process %1) is already running with this configuration folder")
            .arg(holder.process);
    // Said only of a holder proved to be this user's (InstanceLock): a lock
    // another user's processes hold, or one nothing tells of, is never told
    // so.
    return QStringLiteral("Folvane is already running with this configuration folder");
}

QString runningProgram(const QString& folder)
{
    return runningProgram(InstanceLock::holder(folder));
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
    // What another user's link leads to is none of this program's: nothing
    // there is read, written or locked.
    if (const QString why = StoreFileRead::whyFolderNotReached(folder); !why.isEmpty())
        return refused(QStringLiteral("Folvane does not start: its configuration folder %1 %2, and Folvane follows "
                                      "no link of another user's. Once that link is gone, Folvane makes a folder of "
                                      "its own there.")
                           .arg(QDir::toNativeSeparators(folder), why.mid(3)));
    QElapsedTimer waited;
    waited.start();
    bool unreadableOnce = false;
    bool elsewhereOnce = false;
    for (;;) {
        InstanceLock::Attempt attempt = InstanceLock::tryTake(folder);
        if (attempt.outcome == InstanceLock::Outcome::Taken) {
            Start start;
            start.kind = Start::Kind::Run;
            start.lock = std::move(attempt.lock);
            return start;
        }
        if (attempt.outcome == InstanceLock::Outcome::HeldByOtherUser)
            return refused(QStringLiteral("Folvane does not start with this configuration folder, which is not "
                                          "yours: %1, perhaps Folvane running as another user. Start Folvane again "
                                          "once it has ended.")
                               .arg(attempt.problem));
        if (attempt.outcome == InstanceLock::Outcome::Unavailable)
            return refused(QStringLiteral("Folvane does not start: it cannot make sure that it runs only once with "
                                          "this configuration folder, as %1.")
                               .arg(attempt.problem));

        // Where the holder listens is what it left in its lock files; a
        // holder that has left no word yet (it is starting, or is an
        // earlier version) listens where this start would.
        const InstanceLock::Holder holder = InstanceLock::holder(folder);
        if (!holder.unreachable.isEmpty())
            return refused(QStringLiteral("%1, and this start cannot reach it: %2. Open the album from that "
                                          "window's File menu.")
                               .arg(runningProgram(holder), holder.unreachable));
        SingleInstance::Place place{holder.socket, QString()};
        if (place.path.isEmpty())
            place = SingleInstance::socketPlace();
        if (place.path.isEmpty())
            return refused(QStringLiteral("%1, and this start cannot reach it: %2. Open the album from that "
                                          "window's File menu.")
                               .arg(runningProgram(holder), place.problem));
        const SingleInstance::Answer answer = SingleInstance::handOverTo(files, place.path, limits.answerMs);
        // A holder whose word this start cannot read at all (another user's,
        // or one that could make its lock files only where this start does
        // not look) will never be reached: said now, not waited on.
        // (Looked at twice: the holder may have ended just now.)
        if (answer == SingleInstance::Answer::Unreachable && !holder.readable && std::exchange(unreadableOnce, true))
            return refused(QStringLiteral("%1, and this start cannot reach it: it holds the folder's lock, and "
                                          "no lock file this start can read says where it listens. Open the "
                                          "album from that window's File menu.")
                               .arg(runningProgram(holder)));
        // A holder of the user's that does not hold the runtime lock, and
        // does not answer where it has said it listens (so it has long
        // taken every lock it takes), runs where this start cannot reach it
        // (its socket is another computer's), and will not end for being
        // waited on. (Twice in a row: it may have ended just now, and its
        // lock with it, or a start beside this one may have the runtime
        // lock for a moment.)
        if (answer != SingleInstance::Answer::Unreachable || !attempt.heldElsewhere || holder.socket.isEmpty())
            elsewhereOnce = false;
        else if (std::exchange(elsewhereOnce, true))
            return refused(QStringLiteral("Folvane is already running with this configuration folder, and this "
                                          "start cannot reach it: it holds the folder's lock, but not the one every "
                                          "Folvane of yours on this computer holds, so it runs on another computer "
                                          "that shares the folder, or in a session of yours with another runtime "
                                          "folder. Open the album in that Folvane, or quit it and start Folvane "
                                          "here again."));
        switch (answer) {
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
