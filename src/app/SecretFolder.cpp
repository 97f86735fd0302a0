#include "app/SecretFolder.h"

#include "app/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace SecretFolder {

namespace {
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
    if (distinct && QFileInfo(own).isDir() && ProgramFolder::whyNotPrivate(own).isEmpty() && keepsSecrets(own)) {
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
    if (!ProgramFolder::makePrivateFolder(own)) {
        place.problem = QStringLiteral("%1 cannot be made").arg(QDir::toNativeSeparators(own));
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
