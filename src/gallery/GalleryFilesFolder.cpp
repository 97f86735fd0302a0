#include "gallery/GalleryFilesFolder.h"

#include "app/FileErrors.h"
#include "app/HeldFolder.h"
#include "app/WholeFile.h"
#include "gallery/GalleryUploadReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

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

QString moveInto(const QString& file, const QString& folder, const QString& folderName, QString* reasonOut)
{
    const QString name = QFileInfo(file).fileName();
    const auto failed = [&](const QString& reason) {
        if (reasonOut)
            *reasonOut = reason;
        return sentence(quoted(name) + QStringLiteral(" could not be moved into ") + folderName, reason);
    };
    // The folder is opened once and every step taken within it: a folder
    // swapped for a link meanwhile is never reached.
    const HeldFolder held(folder, HeldFolder::Link::Followed);
    if (!held.isOpen())
        return failed(FileErrors::reason(held.openError()));
    struct stat there {};
    const bool taken = held.look(name, there);
    const std::optional<HeldFolder::Node> earlier = taken ? HeldFolder::Node::of(there) : std::nullopt;
    if (taken && !earlier)
        return quoted(name) + QStringLiteral(" in ") + folderName
               + QStringLiteral(" is a folder or a link; it was left as it is and the spread not written.");
    // A file of that name (an earlier export) is replaced in one step, and
    // only by a whole new one: the rename replaces it on the same disk, and
    // a copy to another disk takes its place only once it is complete (and
    // only of the file looked at, never of one put there since).
    const QByteArray at = QFile::encodeName(name);
    errno = 0;
    if (::renameat(AT_FDCWD, QFile::encodeName(file).constData(), held.fd(), at.constData()) == 0)
        return QString();
    const int renameErrno = errno;
    QString reason = FileErrors::reason(renameErrno);
    if (renameErrno == EXDEV) {
        reason = WholeFile::copy(file, held, name, earlier);
        if (reason.isEmpty()) {
            QFile::remove(file); // the program's own spread picture, in its own work folder
            return QString();
        }
    }
    return failed(reason);
}

namespace {

// "spread 5", "spreads 4 and 5", "spreads 1, 4 and 5", "spreads 2 to 6".
QString spreadsText(const QList<int>& numbers)
{
    return (numbers.size() == 1 ? QStringLiteral("spread ") : QStringLiteral("spreads "))
           + GalleryUploadReport::spreadNumbers(numbers);
}

qint64 madeCount(const Ending& e)
{
    return e.made >= 0 ? e.made : e.spreads;
}

} // namespace

bool madeNothing(const Ending& e)
{
    return e.spreads > 0 && e.made == 0;
}

QString endMessage(const Ending& e)
{
    const qint64 made = madeCount(e);
    const bool nothing = madeNothing(e);
    QString message;
    if (e.errors.isEmpty() && e.stoppedBy.isEmpty() && made == e.spreads) {
        message = QStringLiteral("All good, %1 images created.").arg(e.spreads);
    } else {
        if (!e.errors.isEmpty()) {
            message = QStringLiteral("Some errors occurred:\n");
            for (const QString& line : e.errors)
                message += line + QLatin1Char('\n');
        }
        // What stopped the run, once, and how many of the files it made.
        if (!e.stoppedBy.isEmpty()) {
            QString cause = e.stoppedBy.trimmed();
            if (!cause.endsWith(QLatin1Char('.')))
                cause += QLatin1Char('.');
            message += QStringLiteral("The export stopped at spread %1: ").arg(e.stoppedAt + 1) + cause + QLatin1Char('\n');
        }
        if (e.made >= 0)
            message += nothing ? QStringLiteral("No gallery file was made.\n")
                               : QStringLiteral("%1 of %2 gallery files were made.\n").arg(made).arg(e.spreads);
    }
    if (!e.service.isEmpty() && !nothing)
        message += (message.endsWith(QLatin1Char('\n')) ? QStringLiteral("Since ") : QStringLiteral(" Since ")) + e.service
                   + QStringLiteral(" doesn't support direct uploading yet, We will open a browser along with your files "
                                    "so you can begin uploading");
    if (!e.folder.isEmpty()) {
        const QString folder = QDir::toNativeSeparators(e.folder);
        // A blank line before it, whether or not the list ended its line.
        const QString gap = message.endsWith(QLatin1Char('\n')) ? QStringLiteral("\n") : QStringLiteral("\n\n");
        if (nothing) {
            // Nothing new is there: the folder is not opened, and what it
            // holds is said for what it is.
            if (!e.earlier.isEmpty())
                message += gap + QStringLiteral("The folder ") + folder
                           + QStringLiteral(" holds only the files of an earlier export (") + spreadsText(e.earlier)
                           + QStringLiteral(").");
        } else {
            message += gap + QStringLiteral("The gallery files are in:\n") + folder;
            if (!e.earlier.isEmpty())
                message += QStringLiteral("\nThe files of ") + spreadsText(e.earlier)
                           + QStringLiteral(" there are those of an earlier export.");
            if (!e.folderOpened)
                message += QStringLiteral("\nNo program was found on this computer to open the folder: open it yourself.");
        }
    }
    if (!nothing && !e.page.isEmpty() && !e.pageOpened)
        message += QStringLiteral("\n\nNo web browser was found on this computer to open ") + e.service
                   + QStringLiteral("'s page. You can copy its address into your browser:\n") + e.page;
    while (message.endsWith(QLatin1Char('\n')))
        message.chop(1);
    return message;
}

} // namespace GalleryFilesFolder
