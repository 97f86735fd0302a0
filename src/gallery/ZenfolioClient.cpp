// The Zenfolio JSON-RPC call: the login check before it, the request, the
// error box, and what the sign-in and the hierarchy load keep of the reply.
#include "gallery/ZenfolioClient.h"

#include "gallery/GalleryReplyStatus.h"
#include "gallery/GalleryServiceText.h"

#include "app/AppContext.h"
#include "gallery/GallerySettings.h"
#include "net/CertificateRefusal.h"
#include "prefs/Preferences.h"

using namespace ZenfolioRpc;

namespace {

Preferences* store()
{
    return appContext().prefs;
}

bool isSignInMethod(const QString& method)
{
    return method == QLatin1String("AuthenticatePlain") || method == QLatin1String("Authenticate");
}

bool noError(const QJsonObject& reply)
{
    return !readError(reply).present;
}

} // namespace

ZenfolioClient::Waits& ZenfolioClient::waits()
{
    static Waits table;
    return table;
}

ZenfolioClient::ZenfolioClient(GalleryPanelHost& panel, QObject* parent)
    : QObject(parent)
    , m_panel(panel)
{
}

bool ZenfolioClient::beginWait()
{
    if (m_busy)
        return false;
    m_busy = true;
    m_panel.setPanelEnabled(false);
    return true;
}

void ZenfolioClient::endWait()
{
    m_busy = false;
    m_panel.setPanelEnabled(true);
}

QString ZenfolioClient::zenConvertIDtoString(const QString& text)
{
    return convertIdsToString(text);
}

bool ZenfolioClient::passwordHeld(const GalleryObjectPtr& account)
{
    if (!account->password.isEmpty())
        return true;
    // An empty password is no password the service could refuse.
    m_panel.showMessage(GalleryAccountListing::noPasswordText(account));
    forgetAccount(account);
    return false;
}

void ZenfolioClient::zenSignIn(const GalleryObjectPtr& account)
{
    if (!account || !passwordHeld(account))
        return;
    zenJSONRPC(QStringLiteral("AuthenticatePlain"), {Param::string(account->username), Param::string(account->password)},
               1, true, account);
}

bool ZenfolioClient::IsCurrentGalleryAuthed(bool showMessage)
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth)
        return false;
    oAuth& o = *account->thisOauth;
    if (o.expiry == 0)
        o.accessToken.clear();
    if (!o.accessToken.isEmpty() && o.expiry < oAuth::MakeTimeStamp().toLongLong()) {
        o.accessToken.clear();
        o.expiry = 0;
        if (store())
            store()->setValueGallery(account);
    }
    const int told = m_panel.messagesShown();
    if (o.accessToken.isEmpty() && passwordHeld(account))
        zenJSONRPC(QStringLiteral("AuthenticatePlain"), {Param::string(account->username), Param::string(account->password)},
                   1, true);
    if (!o.accessToken.isEmpty())
        return true;
    // The sign-in's own message says why already: one failure, one message.
    if (showMessage && m_panel.messagesShown() == told)
        m_panel.showMessage(QStringLiteral("Unable to Login to Zenfolio"));
    return false;
}

void ZenfolioClient::zenJSONRPC(const QString& method, const Params& params, qint64 id, bool omitToken,
                                const GalleryObjectPtr& passed)
{
    const GalleryObjectPtr account = passed ? passed : m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    if (!isSignInMethod(method) && !IsCurrentGalleryAuthed(true))
        return;
    const QByteArray body = requestBody(method, params, id);
    if (!beginWait()) {
        // Refused while another call waits: its caller must not go on as
        // if it had been made.
        zenJsonErrored = true;
        return;
    }
    int status = 0;
    const QString reply = post(GallerySettings::zenfolioApiEndpoint(), body,
                               omitToken ? QString() : account->thisOauth->accessToken, zenUserAgent, waits().call,
                               &status);
    endWait();
    zenJsonErrored = false;

    zenJSONDataRaw = reply;
    QJsonObject object;
    const bool read = parseReply(reply, object);
    const Error error = read ? readError(object) : Error();
    if (!error.present && GalleryReplyStatus::isFailure(status)) {
        // A failing status without Zenfolio's own error: the status says why.
        zenJsonErrored = true;
        const QString lead = GalleryReplyStatus::isOutage(status) || reply.trimmed().isEmpty()
                                 ? notDone(method)
                                 : QStringLiteral("A JSONException has occurred.");
        m_panel.showMessage(GalleryReplyStatus::unreadable(lead, QStringLiteral("Zenfolio"), status));
        return;
    }
    if (reply.isEmpty()) {
        zenJsonErrored = true;
        m_panel.showMessage(Net::noAnswerText(QStringLiteral("We did not hear back from the Zenfolio server, please try again later")));
    }
    if (!read) {
        zenJsonErrored = true;
        m_panel.showMessage(GalleryReplyStatus::unreadable(QStringLiteral("A JSONException has occurred."),
                                                           QStringLiteral("Zenfolio"), status));
        return;
    }
    if (error.present) {
        m_panel.showMessage(errorMessage(account->type, error.text, status), account->type + QStringLiteral(" Error"));
        zenJsonErrored = true;
        if (error.code == QLatin1String("E_INVALIDCREDENTIALS")) {
            forgetAccount(account);
            return;
        }
    }
    if (isSignInMethod(method)) {
        handleSignIn(account, object, passed != nullptr);
        return;
    }
    if (method == QLatin1String("LoadGroupHierarchy")) {
        const QString converted = zenConvertIDtoString(reply);
        zenJSONDataRaw = converted;
        QJsonObject hierarchy;
        if (!parseReply(converted, hierarchy)) {
            zenJsonErrored = true;
            m_panel.showMessage(GalleryReplyStatus::unreadable(QStringLiteral("A JSONException has occurred."),
                                                               QStringLiteral("Zenfolio"), status));
            return;
        }
        zenGroupHierarchy = noError(hierarchy) ? QVariant(hierarchy) : QVariant();
        zenJsonErrored = false;
    }
}

void ZenfolioClient::handleSignIn(const GalleryObjectPtr& account, const QJsonObject& reply, bool interactive)
{
    oAuth& o = *account->thisOauth;
    if (noError(reply)) {
        if (!reply.contains(QLatin1String("result"))) {
            zenJsonErrored = true;
            return;
        }
        o.accessToken = GalleryServiceText::jsonText(reply.value(QLatin1String("result")));
        o.expiry = oAuth::MakeTimeStamp().toLongLong() + kTokenLifetimeSeconds;
        if (store()) {
            store()->setValueGallery(account);
            store()->save();
        }
        zenJsonErrored = false;
        if (interactive) {
            m_listing.showSignedIn([this] { loadTree(); }, true);
        }
        return;
    }
    zenJsonErrored = true;
    o.accessToken.clear();
    o.expiry = 0;
    if (!interactive && store())
        store()->setValueGallery(account);
}

void ZenfolioClient::forgetAccount(const GalleryObjectPtr& account)
{
    if (store())
        store()->DeleteGallery(account);
    m_panel.refillChoices();
    const GalleryObjectPtr current = m_panel.currentGO();
    m_panel.setccstate(QStringLiteral("choices"), current ? current->type : account->type);
    m_panel.updateChoiceFieldLabels();
    m_panel.signInAgainAs(account->username);
}
