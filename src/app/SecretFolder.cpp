#include "app/SecretFolder.h"

#include "app/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SecretFolder {

namespace {
// Why the folder cannot keep secrets, empty when it can: a folder of the
// user's own, closed to group and others, and no link. Whoever made it (the
// program, the user, a restore from a backup) it is then as safe as one the
// program made, and nothing else about it matters.
QString whyNotSafe(const QString& folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a link, and Folvane keeps no secrets through a link")
            .arg(QDir::toNativeSeparators(folder));
    return ProgramFolder::whyNotPrivate(folder);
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
    if (distinct && whyNotSafe(own).isEmpty() && keepsSecrets(own)) {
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
    if (!there) {
        // 0700 from its making: never open to anyone for a moment.
        QDir().mkpath(QFileInfo(own).absolutePath());
        if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST) {
            place.problem = QStringLiteral("%1 cannot be made").arg(QDir::toNativeSeparators(own));
            return place;
        }
    }
    place.problem = whyNotSafe(own);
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
