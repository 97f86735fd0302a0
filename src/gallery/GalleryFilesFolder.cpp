#include "gallery/GalleryFilesFolder.h"

#include "app/FileErrors.h"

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

// Copies across disks; on failure the partial copy goes and the reason is
// the system's, taken right after the call that failed.
QString copyInto(const QString& file, const QString& target)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return FileErrors::reasonOf(errno, in.errorString());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return FileErrors::reasonOf(errno, out.errorString());
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            const QString reason = FileErrors::reasonOf(errno, in.errorString());
            out.remove();
            return reason;
        }
        errno = 0;
        if (out.write(chunk) != chunk.size() || !out.flush()) {
            const QString reason = FileErrors::reasonOf(errno, out.errorString());
            out.close();
            out.remove();
            return reason;
        }
    }
    out.close();
    if (out.error() != QFileDevice::NoError) {
        const QString reason = out.errorString();
        out.remove();
        return reason;
    }
    in.close();
    in.remove();
    return QString();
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
    if (there.exists()) {
        QFile old(target);
        errno = 0;
        if (!old.remove())
            return sentence(quoted(name) + QStringLiteral(" in ") + folderName + QStringLiteral(" could not be replaced"),
                            FileErrors::reasonOf(errno, old.errorString()));
    }
    errno = 0;
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0)
        return QString();
    const int renameErrno = errno;
    // Another disk: the file is copied instead.
    const QString reason = renameErrno == EXDEV ? copyInto(file, target) : FileErrors::reason(renameErrno);
    if (reason.isEmpty() && renameErrno == EXDEV)
        return QString();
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
