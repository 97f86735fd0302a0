#include "proofing/MadeAlbumOwner.h"

#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "model/ProjectFileIdentity.h"
#include "prefs/Preferences.h"
#include "proofing/MadeAlbumSearch.h"
#include "proofing/UnansweredWork.h"

#include <QFileInfo>

namespace MadeAlbumOwner {

namespace {

QString quoted(const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); }

bool samePath(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The file at `path` is there and holds the album of `identity`.
bool holds(const QString& path, const QString& identity)
{
    const ProjectFileIdentity::Held held = ProjectFileIdentity::of(path);
    return held.read && held.identity == identity;
}

} // namespace

bool isSender(const FolvaneProject& album, const QString& identity, const QString& sentFrom)
{
    return album.identity == identity && ProjectFileIdentity::isRecordedFrom(album.vqp, identity, sentFrom);
}

bool anotherFileHoldsIt(const FolvaneProject& album, const QString& identity, const QString& sentFrom)
{
    return ProjectFileIdentity::anotherFileHoldsIt(album.vqp, identity, sentFrom);
}

QList<qint64> claimedElsewhere(const FolvaneProject* open, const QString& identity)
{
    QList<qint64> claimed = UnansweredWork::albumsMadeForOthers(identity);
    if (open && open->GalvoAlbID > 0)
        claimed << open->GalvoAlbID;
    if (const Preferences* prefs = appContext().prefs)
        for (const QString& path : prefs->getRecentProjects()) {
            if (open && samePath(path, open->vqp))
                continue; // the open album says what it is linked to
            const ProjectFileIdentity::Held held = ProjectFileIdentity::of(path);
            if (held.read && held.galvoAlbumId > 0 && (identity.isEmpty() || held.identity != identity))
                claimed << held.galvoAlbumId;
        }
    return claimed;
}

QString fileText(const QString& path)
{
    return path.isEmpty() ? QStringLiteral("its album file") : QStringLiteral("the album file ") + path;
}

QString keptText(const StoppedAlbumInsert::Upload& upload)
{
    QString where;
    if (upload.sentFrom.isEmpty() || !QFileInfo::exists(upload.sentFrom))
        where = QStringLiteral(", which is no longer there");
    else if (!holds(upload.sentFrom, upload.album))
        where = QStringLiteral(", which holds another album now");
    return QStringLiteral("Galvo made the album ") + quoted(upload.albumName) + QStringLiteral(" for ")
           + MadeAlbumSearch::clientText(upload.clientName, upload.clientEmail)
           + QStringLiteral(" of the upload sent from ") + fileText(upload.sentFrom) + where
           + QStringLiteral(". It is that album's, not the album open now, so it is not linked here: the next Upload "
                            "of the album it was made for goes on into it, and no second album is made.");
}

} // namespace MadeAlbumOwner
