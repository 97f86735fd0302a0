// One exported spread into a ShootProof album or event, on the upload
// thread. Nothing here opens a window: a refresh's failure becomes the
// report's line, and what it changes reaches the panel's account on the GUI
// thread.
#include "gallery/ShootProofClient.h"

#include "app/AppContext.h"
#include "app/HandOff.h"
#include "gallery/GalleryAccountCopy.h"
#include "gallery/GalleryServiceText.h"
#include "gallery/GalleryWatchedUpload.h"
#include "prefs/Preferences.h"

using namespace ShootProofRequest;

namespace {
// libcurl's CURL_IPRESOLVE_V4: the service is reached over IPv4 only.
constexpr int kIPv4Only = 1;
} // namespace

void ShootProofClient::followOnGuiThread(const GalleryObjectPtr& account, bool save)
{
    const GalleryObjectPtr copy = account->detachedCopy();
    HandOff::queue(this, [this, copy, save] {
        if (!panelAlive())
            return;
        const GalleryObjectPtr shown = m_panel.currentGO();
        if (!isSameAccount(shown, copy))
            return;
        shown->thisOauth->accessToken = copy->thisOauth->accessToken;
        shown->thisOauth->accessTokenSecret = copy->thisOauth->accessTokenSecret;
        shown->thisOauth->expiry = copy->thisOauth->expiry;
        shown->thisOauth->refusedNote = copy->thisOauth->refusedNote;
        storeAccount(shown, save);
    });
}

QString ShootProofClient::refreshOnUploadThread(const GalleryObjectPtr& account)
{
    oAuth& o = *account->thisOauth;
    const QString reply = post(tokenAddress(), {{"grant_type", "refresh_token"},
                                                {"refresh_token", o.accessTokenSecret.toUtf8()},
                                                {"scope", o.requestPermissions.toUtf8()}});
    if (reply.isEmpty())
        return QString(); // no reply: the old token is tried, as on the GUI thread
    const Verdict verdict = judge(reply);
    const Grant grant = readGrant(reply, oAuth::MakeTimeStamp().toLongLong());
    if (!verdict.passed || grant.accessToken.isEmpty()) {
        o.accessToken.clear();
        o.refusedNote = kRefusedNote;
        followOnGuiThread(account, false);
        return QStringLiteral("ShootProof did not renew the sign-in")
               + (verdict.otherStatus.isEmpty() ? QString() : QStringLiteral(": ") + verdict.otherStatus);
    }
    o.accessToken = grant.accessToken;
    o.refusedNote.clear();
    if (!grant.refreshToken.isEmpty())
        o.accessTokenSecret = grant.refreshToken;
    o.expiry = grant.expiry;
    followOnGuiThread(account, true);
    return QString();
}

ShootProofClient::UploadOutcome ShootProofClient::shootProofUploadPic(const GalleryObjectPtr& account,
                                                                      const QString& filePath, const QString& target,
                                                                      bool isEvent, const GalleryTransferWatch& watch)
{
    UploadOutcome outcome;
    if (!account || !account->thisOauth || account->thisOauth->hasNoToken() || account->thisOauth->expiry == 0) {
        outcome.message = QStringLiteral("Not signed in to ShootProof");
        outcome.refusal = GalleryRefusal::EverySpread;
        outcome.signInRefused = true;
        return outcome;
    }
    oAuth& o = *account->thisOauth;
    if (oAuth::MakeTimeStamp().toLongLong() > o.expiry) {
        outcome.message = refreshOnUploadThread(account);
        if (!outcome.message.isEmpty()) {
            outcome.refusal = GalleryRefusal::EverySpread;
            return outcome;
        }
    }
    if (filePath.isEmpty())
        return outcome; // the export has told its own failure
    QString eventId = target;
    QString albumId;
    if (!isEvent) {
        const QStringList ids = target.split(QLatin1Char(','));
        if (ids.size() != 2 || ids[0].trimmed().isEmpty() || ids[1].trimmed().isEmpty()) {
            outcome.message = QStringLiteral("The album's ids could not be read: nothing was sent");
            outcome.refusal = GalleryRefusal::EverySpread;
            return outcome;
        }
        albumId = ids[0];
        eventId = ids[1];
    }
    if (eventId.isEmpty()) {
        outcome.message = QStringLiteral("The event's id could not be read: nothing was sent");
        outcome.refusal = GalleryRefusal::EverySpread;
        return outcome;
    }
    outcome.message = GalleryWatchedUpload::refusal(filePath, watch);
    if (!outcome.message.isEmpty())
        return outcome;

    GalleryWatchedUpload transfer(watch);
    transfer.ClearData();
    transfer.setOptionURL(apiAddress());
    // No time limit of its own, but a stalled transfer ends; the
    // transport's TLS 1.2 and verification stand.
    transfer.setOptionConnectTimeOut(30);
    transfer.setLowSpeedLimit(1, waits().uploadStall);
    transfer.setOptionIPResolve(kIPv4Only);
    transfer.setCollectHeaderData(true);
    transfer.setCollectOutputData(true);
    // Read from disk as it is sent: a spread is never held in memory whole.
    transfer.FormAddFilePath("photo", QFileInfo(filePath).fileName().toUtf8(), filePath);
    for (const auto& field : apiFields(QStringLiteral("sp.photo.upload"), o.accessToken, {{"event_id", eventId.toUtf8()}}))
        transfer.FormAdd(field.first, field.second);
    if (!isEvent)
        transfer.FormAdd("album_id", albumId.toUtf8());
    transfer.FormFinish();
    transfer.Perform();
    using Said = GalleryWatchedUpload::Said;
    const QString service = QStringLiteral("ShootProof");
    const QString reply = QString::fromUtf8(transfer.OutputData());
    const Verdict verdict = judge(reply);
    Said said = Said::Unreadable;
    if (reply.trimmed().isEmpty() && !GalleryReplyStatus::isFailure(transfer.responseCode())) {
        outcome.message = QStringLiteral("ShootProof answered the upload with an empty reply");
    } else if (verdict.passed) {
        said = Said::Took;
    } else if (verdict.tokenRejected && transfer.reply().complete()
               && !GalleryReplyStatus::isOutage(transfer.responseCode())) {
        // The rest of the run is not sent on a refused token; the panel's
        // account asks for a new authorisation next time, and that is the
        // one next step the report gives.
        said = Said::Refused;
        o.accessToken.clear();
        o.refusedNote = kRefusedNote;
        followOnGuiThread(account, false);
        outcome.message = refusedSignInText(transfer.responseCode());
        outcome.signInRefused = true;
    } else if (!verdict.readable) {
        outcome.message = transfer.unreadable(QStringLiteral("ShootProof did not confirm the upload"), service);
    } else {
        said = Said::Refused;
        const QString why = !verdict.otherStatus.isEmpty() ? verdict.otherStatus : verdict.failure;
        outcome.message = GalleryReplyStatus::withCause(
            QStringLiteral("ShootProof refused the upload") + (why.isEmpty() ? QString() : QStringLiteral(": ") + why),
            service, transfer.responseCode());
    }
    transfer.settle(outcome, service, said);
    return outcome;
}
