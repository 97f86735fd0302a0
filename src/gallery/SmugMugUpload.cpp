// One exported spread into a SmugMug album, on the upload thread. Nothing
// here opens a window: what would be shown becomes the report's line. A
// lapsed sign-in is not renewed here, since that needs the browser.
#include "gallery/SmugMugClient.h"

#include "gallery/GalleryWatchedUpload.h"
#include "gallery/SmugMugAddress.h"
#include "gallery/SmugMugReply.h"

#include <QFileInfo>

SmugMugClient::UploadOutcome SmugMugClient::smugMugUploadPic(const GalleryObjectPtr& account, const QString& filePath,
                                                             const QString& albumUri, const GalleryTransferWatch& watch)
{
    UploadOutcome outcome;
    if (filePath.isEmpty())
        return outcome; // the export has told its own failure
    if (!account || !account->thisOauth || account->thisOauth->hasNoToken()) {
        outcome.message = QStringLiteral("Not signed in to SmugMug");
        outcome.refusal = GalleryRefusal::EverySpread;
        outcome.signInRefused = true;
        return outcome;
    }
    const QString url = SmugMugAddress::uploadUrl();
    if (!SmugMugAddress::isSafeUri(albumUri) || url.isEmpty()) {
        outcome.message = QStringLiteral("The album's address is not one of SmugMug's: nothing was sent");
        outcome.refusal = GalleryRefusal::EverySpread;
        return outcome;
    }
    outcome.message = GalleryWatchedUpload::refusal(filePath, watch);
    if (!outcome.message.isEmpty())
        return outcome;

    GalleryWatchedUpload transfer(watch);
    transfer.setOptionURL(url);
    transfer.setCollectOutputData(true);
    transfer.setCollectHeaderData(true); // for a busy service's "Retry-After"
    // No time limit of its own, but a stalled transfer ends.
    transfer.setOptionConnectTimeOut(30);
    transfer.setLowSpeedLimit(1, waits().uploadStall);
    transfer.setOptionHTTPHeader({QStringLiteral("Authorization:") + authHeaderFor(*account->thisOauth, url, QStringLiteral("POST")),
                                  QStringLiteral("X-Smug-ResponseType:JSON"), QStringLiteral("X-Smug-Version:v2"),
                                  QStringLiteral("X-Smug-AlbumUri:") + albumUri});
    // Read from disk as it is sent: a spread is never held in memory whole.
    transfer.FormAddFilePath("file", QFileInfo(filePath).fileName().toUtf8(), filePath);
    transfer.FormFinish();
    transfer.Perform();
    using Said = GalleryWatchedUpload::Said;
    const QString service = QStringLiteral("SmugMug");
    const QString reply = QString::fromUtf8(transfer.result);
    const SmugMugReply::Verdict v = SmugMugReply::judge(reply, true);
    Said said = Said::Unreadable;
    if (v.passed) {
        said = Said::Took;
    } else if (reply.isEmpty() && !GalleryReplyStatus::isFailure(transfer.responseCode())) {
        outcome.message = QStringLiteral("SmugMug answered the upload with an empty reply");
    } else if (GalleryReplyStatus::kind(transfer.responseCode()) == GalleryReplyStatus::Kind::SignInExpired) {
        said = Said::Refused;
        outcome.message = GalleryReplyStatus::signInRefused(service, transfer.responseCode());
        outcome.signInRefused = true;
    } else if (v.tell) {
        said = Said::Refused;
        outcome.message = GalleryReplyStatus::withCause(QStringLiteral("SmugMug refused the upload: ") + v.message,
                                                        service, transfer.responseCode());
    } else {
        outcome.message = transfer.unreadable(QStringLiteral("SmugMug did not confirm the upload"), service);
    }
    transfer.settle(outcome, service, said);
    return outcome;
}
