#include "shell/UnheldAlbumRecords.h"

#include "app/AutosaveCopy.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "gallery/GalleryUploadReport.h"
#include "model/ProjectFileIdentity.h"

#include <QDir>
#include <QFileInfo>

namespace {

// An autosave copy may bring the album back: the photographer opens it, and
// its records are asked about again.
bool aCopyHolds(const QString& identity, const QString& sentFrom, const QString& desktopFolder)
{
    if (sentFrom.isEmpty()) {
        if (desktopFolder.isEmpty())
            return false;
        const QFileInfoList copies = QDir(desktopFolder).entryInfoList(
            {QStringLiteral("* autosave.Folvane")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
        for (const QFileInfo& copy : copies)
            if (ProjectFileIdentity::knownBy(copy.absoluteFilePath(), identity))
                return true;
        return false;
    }
    // Nothing can be told of a card taken out: what is on it may come back.
    if (ProjectFileIdentity::outOfReach(sentFrom))
        return true;
    for (const Autosave::StandingCopy& copy : Autosave::copiesStandingFor(sentFrom))
        if (ProjectFileIdentity::knownBy(copy.path, identity))
            return true;
    return false;
}

} // namespace

namespace UnheldAlbumRecords {

QString settle(const QString& openIdentity, const QString& desktopFolder)
{
    return GalleryUploadReport::forgotten(
        GalleryUnansweredSpreads::forgetHeldByNoFile([&](const QString& album, const QString& sentFrom) {
            return (!openIdentity.isEmpty() && album == openIdentity) || aCopyHolds(album, sentFrom, desktopFolder);
        }));
}

} // namespace UnheldAlbumRecords
