#include "gallery/GalleryFilesFolder.h"

#include "app/FileErrors.h"
#include "app/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace GalleryFilesFolder {

namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// A sentence ending in the system's reason: "text (reason)."
QString sentence(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text + QLatin1Char('.') : text + QStringLiteral(" (") + reason + QStringLiteral(").");
}

} // namespace

QString moveInto(const QString& file, const QString& folder, const QString& folderName)
{
    const QString name = QFileInfo(file).fileName();
    const QString target = QDir(folder).filePath(name);
    const QFileInfo there(target);
    if (there.isSymLink() || (there.exists() && !there.isFile()))
        return quoted(name) + QStringLiteral(" in ") + folderName
               + QStringLiteral(" is a folder or a link; it was left as it is and the spread not written.");
    // A file of that name (an earlier export) is replaced in one step, and
    // only by a whole new one: the rename replaces it on the same disk, and
    // a copy to another disk takes its place only once it is complete.
    errno = 0;
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0)
        return QString();
    const int renameErrno = errno;
    QString reason = FileErrors::reason(renameErrno);
    if (renameErrno == EXDEV) {
        reason = WholeFile::copy(file, target);
        if (reason.isEmpty()) {
            QFile::remove(file);
            return QString();
        }
    }
    return sentence(quoted(name) + QStringLiteral(" could not be moved into ") + folderName, reason);
}

QString endMessage(const Ending& e)
{
    QString message;
    if (e.errors.isEmpty()) {
        message = QStringLiteral("All good, %1 images created.").arg(e.spreads);
    } else {
        message = QStringLiteral("Some errors occurred:\n");
        for (const QString& line : e.errors)
            message += line + QLatin1Char('\n');
    }
    if (!e.service.isEmpty())
        message += QStringLiteral(" Since ") + e.service
                   + QStringLiteral(" doesn't support direct uploading yet, We will open a browser along with your files "
                                    "so you can begin uploading");
    if (!e.folder.isEmpty()) {
        // A blank line before it, whether or not the list ended its line.
        if (!message.endsWith(QLatin1Char('\n')))
            message += QLatin1Char('\n');
        message += QStringLiteral("\nThe gallery files are in:\n") + QDir::toNativeSeparators(e.folder);
        if (!e.folderOpened)
            message += QStringLiteral("\nNo program was found on this computer to open the folder: open it yourself.");
    }
    if (!e.page.isEmpty() && !e.pageOpened)
        message += QStringLiteral("\n\nNo web browser was found on this computer to open ") + e.service
                   + QStringLiteral("'s page. You can copy its address into your browser:\n") + e.page;
    return message;
}

} // namespace GalleryFilesFolder
