// One exported spread to a Zenfolio photo set, on the upload thread. The
// token goes only over https to a configured upload host. Nothing here
// opens a window: a renewal's messages become the report's line, and what
// it changes reaches the panel's account on the GUI thread.
#include "gallery/ZenfolioClient.h"

#include "app/AppContext.h"
#include "app/HandOff.h"
#include "gallery/GalleryAccountCopy.h"
#include "gallery/GalleryAccountListing.h"
#include "gallery/GallerySettings.h"
#include "gallery/GalleryServiceText.h"
#include "gallery/GalleryWatchedUpload.h"
#include "net/CertificateRefusal.h"
#include "prefs/Preferences.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

using namespace ZenfolioRpc;

namespace {

QString plainReply(const QString& reply)
{
    return GalleryServiceText::shown(GalleryServiceText::withoutTags(reply).simplified());
}

} // namespace

bool ZenfolioClient::isUploadAddress(const QString& uploadUrl)
{
    const QUrl url(uploadUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty() || url.host().isEmpty())
        return false;
    for (const QString& host : GallerySettings::zenfolioUploadHosts()) {
        const QUrl allowed(QStringLiteral("https://") + host + QStringLiteral("/"), QUrl::StrictMode);
        if (allowed.isValid() && allowed.host().compare(url.host(), Qt::CaseInsensitive) == 0
            && allowed.port(443) == url.port(443))
            return true;
    }
    return false;
}

QString ZenfolioClient::renewOnUploadThread(const GalleryObjectPtr& account)
{
    oAuth& o = *account->thisOauth;
    o.accessToken.clear();
    o.expiry = 0;
    // An empty password is no password the service could refuse: nothing
    // is sent, and the account asks for it again.
    const bool passwordKept = !account->password.isEmpty();
    const QString reply = passwordKept ? post(GallerySettings::zenfolioApiEndpoint(),
                                              requestBody(QStringLiteral("AuthenticatePlain"),
                                                          {Param::string(account->username),
                                                           Param::string(account->password)},
                                                          1),
                                              QString(), zenUserAgent, waits().call)
                                       : QString();
    QString failure;
    bool forget = false;
    QJsonObject object;
    if (!passwordKept) {
        failure = GalleryAccountListing::noPasswordText(account);
        forget = true;
    } else if (reply.isEmpty()) {
        failure = Net::noAnswerText(QStringLiteral("We did not hear back from the Zenfolio server, please try again later"));
    } else if (!parseReply(reply, object)) {
        failure = QStringLiteral("Zenfolio's answer to the sign-in could not be read");
    } else if (const Error error = readError(object); error.present) {
        failure = errorMessage(account->type, error.text);
        forget = error.code == QLatin1String("E_INVALIDCREDENTIALS");
    } else if (!object.contains(QLatin1String("result"))) {
        failure = QStringLiteral("Zenfolio did not give a token for the sign-in");
    } else {
        o.accessToken = GalleryServiceText::jsonText(object.value(QLatin1String("result")));
        o.expiry = oAuth::MakeTimeStamp().toLongLong() + kTokenLifetimeSeconds;
    }
    const GalleryObjectPtr copy = account->detachedCopy();
    HandOff::queue(this, [this, copy, forget] {
        const GalleryObjectPtr shown = m_panel.currentGO();
        if (!isSameAccount(shown, copy))
            return;
        if (forget) {
            forgetAccount(shown);
            return;
        }
        shown->thisOauth->accessToken = copy->thisOauth->accessToken;
        shown->thisOauth->expiry = copy->thisOauth->expiry;
        if (Preferences* prefs = appContext().prefs) {
            prefs->setValueGallery(shown);
            if (!shown->thisOauth->accessToken.isEmpty())
                prefs->save();
        }
    });
    return failure;
}

ZenfolioClient::UploadOutcome ZenfolioClient::zenUploadPic(const GalleryObjectPtr& account, const QString& filePath,
                                                           const QString& uploadUrl, const GalleryTransferWatch& watch)
{
    UploadOutcome outcome;
    if (!account || !account->thisOauth) {
        outcome.message = QStringLiteral("Not signed in to Zenfolio");
        outcome.refusal = GalleryRefusal::EverySpread;
        outcome.signInRefused = true;
        return outcome;
    }
    oAuth& o = *account->thisOauth;
    if (o.accessToken.isEmpty() || o.expiry == 0 || o.expiry < oAuth::MakeTimeStamp().toLongLong()) {
        const QString failed = renewOnUploadThread(account);
        if (!failed.isEmpty()) {
            outcome.message = failed;
            outcome.refusal = GalleryRefusal::EverySpread;
            return outcome;
        }
    }
    if (filePath.isEmpty())
        return outcome; // the export has told its own failure
    if (!isUploadAddress(uploadUrl)) {
        outcome.message = QStringLiteral("The gallery's upload address is not one of Zenfolio's: nothing was sent");
        outcome.refusal = GalleryRefusal::EverySpread;
        return outcome;
    }
    outcome.message = GalleryWatchedUpload::refusal(filePath, watch);
    if (!outcome.message.isEmpty())
        return outcome;

    GalleryWatchedUpload transfer(watch);
    transfer.setOptionURL(uploadUrl);
    // No time limit of its own, but a stalled transfer ends. The transcript
    // is collected (without secrets or bodies) but goes nowhere.
    transfer.setOptionConnectTimeOut(30);
    transfer.setLowSpeedLimit(1, waits().uploadStall);
    transfer.setOptionVerbose(true);
    transfer.setCollectDebugData(true);
    transfer.setCollectHeaderData(true);
    transfer.setCollectOutputData(true);
    transfer.setOptionHTTPHeader({QStringLiteral("User-Agent: ") + zenUserAgent,
                                  QStringLiteral("X-Zenfolio-Token:") + o.accessToken,
                                  QStringLiteral("X-Zenfolio-User-Agent: ") + zenUserAgent});
    // Read from disk as it is sent: a spread is never held in memory whole.
    transfer.FormAddFilePath("file", QFileInfo(filePath).fileName().toUtf8(), filePath);
    transfer.FormFinish();
    transfer.Perform();
    const QString reply = QString::fromUtf8(transfer.result);
    HandOff::queue(this, [this, reply] { zenJSONDataRaw = reply; });
    using Said = GalleryWatchedUpload::Said;
    const QString service = QStringLiteral("Zenfolio");
    // Zenfolio answers a photo it took with the photo's id; a page or a
    // broken text at 200 tells nothing of the photo.
    static const QRegularExpression photoId(QStringLiteral("^\\s*[0-9]+\\s*$"));
    QJsonObject object;
    const bool json = parseReply(reply, object);
    const Error error = json ? readError(object) : Error{};
    Said said = Said::Unreadable;
    if (reply.trimmed().isEmpty() && !GalleryReplyStatus::isFailure(transfer.responseCode())) {
        outcome.message = QStringLiteral("Zenfolio answered the upload with an empty reply");
    } else if (error.present) {
        said = Said::Refused;
        outcome.message = GalleryReplyStatus::withCause(
            QStringLiteral("Zenfolio refused the upload: ") + GalleryServiceText::shown(error.text), service,
            transfer.responseCode());
    } else if (transfer.responseCode() >= 400) {
        said = Said::Refused;
        outcome.message = GalleryReplyStatus::withCause(QStringLiteral("Zenfolio refused the upload: ") + plainReply(reply),
                                                        service, transfer.responseCode());
    } else if (json || photoId.match(reply).hasMatch()) {
        said = Said::Took;
    } else {
        outcome.message = transfer.unreadable(QStringLiteral("Zenfolio did not confirm the upload"), service);
    }
    transfer.settle(outcome, service, said);
    return outcome;
}
