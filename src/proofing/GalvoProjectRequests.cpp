#include "proofing/GalvoProjectRequests.h"

#include "app/DebugLog.h"
#include "model/FolvaneProject.h"
#include "model/ProjectFileBytes.h"
#include "model/ProjectLimits.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"

#include <QDomDocument>

void GalvoProjectRequests::cleanupSpreads(const FolvaneProject& album, const QString& spreadNumbers)
{
    if (album.GalvoAlbID < 1)
        return;
    GalvoAccount& account = GalvoAccount::instance();
    if (!account.AuthenticateGalvo(QString(), false))
        return;
    if (spreadNumbers.isEmpty())
        return;
    GalvoRequests::postAndForget(GalvoRequests::deleteSpreads(album.GalvoAlbID, spreadNumbers, account.GalvoAdminId));
}

void GalvoProjectRequests::uploadRevision(FolvaneProject& album)
{
    album.needsVQPuploaded = false;
    if (album.vqp.isEmpty() || album.GalvoAlbID < 1)
        return;
    GalvoAccount& account = GalvoAccount::instance();
    if (!account.AuthenticateGalvo(QString(), false))
        return;

    // The file as the save has just written it, read back from disk.
    // Through the gate every reading of a project file passes: what stands
    // there now may not be what the save wrote.
    ProjectFileBytes::Checked checked = ProjectFileBytes::read(album.vqp);
    if (checked.beyond) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("The project file was not sent to Galvorin: it ")
                                 + ProjectLimits::beyondText(checked.beyond));
        return;
    }
    QDomDocument document;
    if (!checked.parsable() || !checked.markup || !ProjectFileBytes::parse(document, std::move(checked.bytes)))
        return;

    GalvoRequests::postAndForget(GalvoRequests::projectRevision(
        account.GalvoAdminId, album.GalvoAlbID, album.Name, QString::fromLatin1(GalvoRequests::base64Lines(document.toByteArray()))));
}
