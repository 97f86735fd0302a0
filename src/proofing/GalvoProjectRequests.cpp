#include "proofing/GalvoProjectRequests.h"

#include "model/FolvaneProject.h"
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
    QFile file(album.vqp);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument document;
    if (!document.setContent(file.readAll()))
        return;

    GalvoRequests::postAndForget(GalvoRequests::projectRevision(
        account.GalvoAdminId, album.GalvoAlbID, album.Name, QString::fromLatin1(GalvoRequests::base64Lines(document.toByteArray()))));
}
