#include "proofing/GalvoProjectRequests.h"

#include "app/DebugLog.h"
#include "model/FolvaneProject.h"
#include "model/ProjectLimits.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"

#include <QDomDocument>
#include <QFile>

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
    // Held to a project file's limits as every reading of one is: what
    // stands there now may not be what the save wrote.
    QFile file(album.vqp);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(ProjectLimits::current().largestFile + 1);
    if (const ProjectLimits::Excess beyond = ProjectLimits::of(bytes)) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("The project file was not sent to Galvorin: it ")
                                 + ProjectLimits::beyondText(beyond));
        return;
    }
    QDomDocument document;
    if (!document.setContent(bytes))
        return;

    GalvoRequests::postAndForget(GalvoRequests::projectRevision(
        account.GalvoAdminId, album.GalvoAlbID, album.Name, QString::fromLatin1(GalvoRequests::base64Lines(document.toByteArray()))));
}
