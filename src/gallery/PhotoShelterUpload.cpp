// One exported spread into a PhotoShelter gallery, on the upload thread.
// Nothing here opens a window: a renewal's messages become the report's
// line, and what it changes reaches the panel's account on the GUI thread.
#include "gallery/PhotoShelterClient.h"

#include "app/AppContext.h"
#include "app/HandOff.h"
#include "gallery/GalleryAccountCopy.h"
#include "gallery/GalleryServiceText.h"
#include "gallery/GallerySettings.h"
#include "gallery/GalleryWatchedUpload.h"
#include "prefs/Preferences.h"

#include <QFile>
#include <QFileInfo>

using namespace PhotoShelterSignIn;

namespace {

QString reportText(const QString& message)
{
    return message.isEmpty() ? QStringLiteral("PhotoShelter did not accept the sign-in") : message;
}

} // namespace

QString PhotoShelterClient::renewOnUploadThread(const GalleryObjectPtr& account)
{
    oAuth& o = *account->thisOauth;
    o.accessToken.clear();
    o.expiry = 0;
    const Outcome outcome = authenticate(account->type, account->username, account->password);
    if (!outcome.token.isEmpty()) {
        o.accessToken = outcome.token;
        o.expiry = oAuth::MakeTimeStamp().toLongLong() + kTokenLifetimeSeconds;
    }
    const GalleryObjectPtr copy = account->detachedCopy();
    HandOff::queue(this, [this, copy, refused = outcome.refusedPassword] {
        if (!panelAlive())
            return;
        const GalleryObjectPtr shown = m_panel.currentGO();
        if (!isSameAccount(shown, copy))
            return;
        shown->thisOauth->accessToken = copy->thisOauth->accessToken;
        shown->thisOauth->expiry = copy->thisOauth->expiry;
        if (Preferences* prefs = appContext().prefs)
            prefs->setValueGallery(shown);
        if (refused)
            forgetRefusedAccount();
    });
    return outcome.token.isEmpty() ? reportText(outcome.message) : QString();
}

PhotoShelterClient::UploadOutcome PhotoShelterClient::photoShelterUploadPic(
    const GalleryObjectPtr& account, const QString& filePath, const QString& galleryId,
    const GalleryTransferWatch& watch)
{
    UploadOutcome outcome;
    if (!account || !account->thisOauth || account->thisOauth->hasNoToken()) {
        outcome.message = QStringLiteral("Not signed in to PhotoShelter");
        outcome.refusal = GalleryRefusal::EverySpread;
        outcome.signInRefused = true;
        return outcome;
    }
    if (oAuth::MakeTimeStamp().toLongLong() > account->thisOauth->expiry) {
        const QString failed = renewOnUploadThread(account);
        if (!failed.isEmpty()) {
            outcome.message = failed;
            outcome.refusal = GalleryRefusal::EverySpread;
            return outcome;
        }
    }
    if (filePath.isEmpty())
        return outcome; // the export has told its own failure
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.message = QStringLiteral("The spread file could not be read: ") + QFileInfo(filePath).fileName();
        return outcome;
    }
    const QByteArray bytes = file.read(file.size());
    if (bytes.size() != file.size()) {
        outcome.message = QStringLiteral("The spread file could not be read: ") + QFileInfo(filePath).fileName();
        return outcome;
    }

    GalleryWatchedUpload transfer(watch);
    transfer.setOptionURL(GallerySettings::httpsAddress(GallerySettings::photoShelterApiHost(),
                                                        QStringLiteral("/psapi/v3/mem/image/upload")));
    const QStringList headers{QStringLiteral("X-PS-Api-Key: ") + GallerySettings::photoShelterApiKey(),
                              QStringLiteral("X-PS-Auth-Token:") + account->thisOauth->accessToken};
    // The upload is judged by its result and reply alone: no transcript is
    // made (it would go nowhere and costs time on every spread).
    // No time limit of its own, but a stalled transfer ends.
    transfer.setOptionConnectTimeOut(30);
    transfer.setLowSpeedLimit(1, waits().uploadStall);
    transfer.setCollectHeaderData(true);
    transfer.setCollectOutputData(true);
    transfer.FormAddFile("file", QFileInfo(filePath).fileName().toUtf8(), bytes);
    transfer.setOptionHTTPHeader(headers);
    transfer.FormAdd("gallery_id", galleryId.toUtf8());
    transfer.FormFinish();
    if (watch.stopped()) {
        outcome.message = QStringLiteral("The upload was cancelled");
        return outcome;
    }
    transfer.Perform();
    using Said = GalleryWatchedUpload::Said;
    const QString service = QStringLiteral("PhotoShelter");
    const Envelope e = readEnvelope(QString::fromUtf8(transfer.result), transfer.responseCode());
    Said said = Said::Unreadable;
    switch (e.kind) {
    case Envelope::Kind::Ok:
        said = Said::Took;
        break;
    case Envelope::Kind::NoReply:
        outcome.message = QStringLiteral("PhotoShelter answered the upload with an empty reply");
        break;
    case Envelope::Kind::Error: {
        said = Said::Refused;
        if (errorClass(e.error) == QLatin1String("SessionRequiredErr")) {
            outcome.message = GalleryReplyStatus::signInRefused(service, transfer.responseCode());
            outcome.signInRefused = true;
            break;
        }
        const QJsonValue message = e.error.toObject().value(QLatin1String("message"));
        outcome.message = QStringLiteral("PhotoShelter refused the upload: ")
                          + GalleryServiceText::shown(message.isString() ? withoutTags(message.toString()) : jsonText(e.error));
        break;
    }
    case Envelope::Kind::OtherStatus:
        said = Said::Refused;
        outcome.message = QStringLiteral("PhotoShelter refused the upload: ") + GalleryServiceText::shown(e.status);
        break;
    case Envelope::Kind::HttpFailure:
        break; // its status tells
    default:
        outcome.message = unreadableText(e, QStringLiteral("PhotoShelter did not confirm the upload"));
        break;
    }
    transfer.settle(outcome, service, said);
    return outcome;
}
