#include "app/SecretFolder.h"

#include "app/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SecretFolder {

namespace {
constexpr char kMarkFirstLine[] = "folvane secrets folder 1";

QByteArray identity(const struct stat& info)
{
    return QByteArray(kMarkFirstLine) + '\n' + QByteArray::number(qint64(info.st_dev)) + ' '
           + QByteArray::number(qint64(info.st_ino)) + '\n';
}

// The record the program leaves in the private folder as it makes it: the
// folder it is (its device and inode). A folder found there without it (one
// the user made, a copy of the program's) is not the program's to write in.
QString markPath(const QString& folder)
{
    return folder + QStringLiteral("/.made-by-folvane");
}

bool madeByTheProgram(const QString& folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    const int fd = ::open(QFile::encodeName(markPath(folder)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[256] = {};
    struct stat mark {};
    const bool regular = ::fstat(fd, &mark) == 0 && S_ISREG(mark.st_mode) && mark.st_uid == ::getuid();
    const ssize_t got = regular ? ::read(fd, text, sizeof text - 1) : -1;
    ::close(fd);
    return got > 0 && QByteArray(text, int(got)) == identity(info);
}

// Makes the private folder, 0700 from its making, and records that it made
// it; false when it was there already or could not be made.
bool makeAndMark(const QString& folder)
{
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0)
        return false;
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return false;
    const int fd = ::open(QFile::encodeName(markPath(folder)).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray text = identity(info);
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    ::close(fd);
    return written;
}

// Whether the private folder already keeps secrets: then it stays their place.
bool keepsSecrets(const QString& folder)
{
    for (const char* name : {"secrets.txt", "cipher.key"}) {
        const QFileInfo file(folder + QLatin1Char('/') + QLatin1String(name));
        if (file.isFile() && !file.isSymLink())
            return true;
    }
    return false;
}
} // namespace

QString privateFolderPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/Folvane");
}

Place find()
{
    Place place;
    const QString program = ProgramFolder::path();
    const QString own = privateFolderPath();
    // The program folder's path is its own (the config folder) and never
    // the data folder's; a system that names them alike keeps one place.
    const bool distinct = !own.isEmpty() && QFileInfo(own).absoluteFilePath() != QFileInfo(program).absoluteFilePath();
    if (distinct && madeByTheProgram(own) && ProgramFolder::whyNotPrivate(own).isEmpty() && keepsSecrets(own)) {
        place.folder = own;
        place.apart = true;
        place.why = ProgramFolder::whyNotPrivate(program);
        return place;
    }
    // A program folder still to be made is made private.
    if (!QFileInfo(program).exists() && !QFileInfo(program).isSymLink()) {
        place.folder = program;
        return place;
    }
    place.why = ProgramFolder::whyNotPrivate(program);
    if (place.why.isEmpty()) {
        place.folder = program;
        return place;
    }
    place.apart = true;
    if (!distinct) {
        place.problem = QStringLiteral("the system names no other folder for them");
        return place;
    }
    const bool there = QFileInfo::exists(own) || QFileInfo(own).isSymLink();
    if (!there && !makeAndMark(own)) {
        place.problem = QStringLiteral("%1 cannot be made").arg(QDir::toNativeSeparators(own));
        return place;
    }
    if (!madeByTheProgram(own)) {
        place.problem = QStringLiteral("%1 is there already and was not made by Folvane").arg(QDir::toNativeSeparators(own));
        return place;
    }
    place.problem = ProgramFolder::whyNotPrivate(own);
    if (place.problem.isEmpty())
        place.folder = own;
    return place;
}

QString notice(const Place& place)
{
    // Secrets kept apart since the program folder was open, which is
    // private now: nothing new to tell.
    if (!place.apart || place.why.isEmpty())
        return QString();
    const QString program = QDir::toNativeSeparators(ProgramFolder::path());
    const QString& why = place.why;
    if (place.folder.isEmpty())
        return QStringLiteral("Folvane does not keep your passwords and sign-in tokens in its folder, as %1, and "
                              "has nowhere else to keep them: %2. They are kept only until Folvane quits. Make "
                              "one of these folders private to you (its permissions are left as you set them) "
                              "and Folvane keeps them there.")
            .arg(why, place.problem);
    return QStringLiteral("Folvane keeps your passwords and sign-in tokens in %1, a folder only you can open, and "
                          "no longer in %2, as %3. The permissions of %2 are left as you set them.")
        .arg(QDir::toNativeSeparators(place.folder), program, why);
}

} // namespace SecretFolder
