// SmugMug's OAuth 1.0a sign-in: the request token, the browser step in the
// authorisation window, the access token, and the first listing.
#include "gallery/SmugMugClient.h"

#include "app/AppContext.h"
#include "gallery/GalleryReplyStatus.h"
#include "gallery/GallerySettings.h"
#include "gallery/OAuthLoopback.h"
#include "gallery/SmugMugReply.h"
#include "gallery/SmugMugSigning.h"
#include "net/CertificateRefusal.h"
#include "net/HTTPSocketVQ.h"
#include "prefs/Preferences.h"

namespace {

Preferences* store()
{
    return appContext().prefs;
}

SmugMugSigning::Request legRequest(SmugMugSigning::Kind kind, const QString& path, oAuth& record)
{
    SmugMugSigning::Request r;
    r.kind = kind;
    r.method = QStringLiteral("GET");
    r.url = GallerySettings::httpsAddress(GallerySettings::smugMugApiHost(), path);
    r.consumerKey = GallerySettings::smugMugConsumerKey();
    r.consumerSecret = GallerySettings::smugMugConsumerSecret();
    r.nonce = SmugMugSigning::nonceFor(record);
    r.timestamp = oAuth::MakeTimeStamp();
    return r;
}

} // namespace

QString SmugMugClient::tokenExchange(const QString& signedUrl, QString* failure)
{
    failure->clear();
    if (!beginWait())
        return QString();
    HTTPSocketVQ socket;
    socket.Yield = true;
    const QString reply = socket.Get(signedUrl, waits().token);
    endWait();
    // A refusal's body goes on to the reading of its tokens (it holds none);
    // why it failed waits in *failure.
    const int status = socket.HTTPStatusCode();
    if (GalleryReplyStatus::isFailure(status)) {
        *failure = GalleryReplyStatus::cause(QStringLiteral("SmugMug"), status, true);
        return reply;
    }
    if (reply.isEmpty())
        *failure = Net::noAnswerText(QStringLiteral("We didn't hear back from SmugMug, please try again later"));
    return reply;
}

void SmugMugClient::smugMugGetToken(bool reauthorise)
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    oAuth& o = *account->thisOauth;
    if (reauthorise) {
        o.accessToken.clear();
        if (store())
            store()->setValueGallery(account);
    }
    if (!o.hasNoToken()) {
        SmugMugGetRootCollection(false);
        smugMugLoadList(smugMugGroupHierarchy);
        return;
    }
    o.accessToken.clear();
    o.requestToken.clear();
    smugMugGetRequestToken();
    if (o.requestToken.isEmpty()) {
        delete m_listener.data();
        const QString text = QStringLiteral("Authentication error: request token");
        m_panel.showMessage(m_tokenFailure.isEmpty() ? text : text + QStringLiteral(". ") + m_tokenFailure);
        return;
    }
    smugMugGetUserAuth();
}

void SmugMugClient::smugMugGetRequestToken()
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    oAuth& o = *account->thisOauth;
    SmugMugSigning::Request r =
        legRequest(SmugMugSigning::Kind::RequestToken, QStringLiteral("/services/oauth/1.0a/getRequestToken"), o);
    r.callback = QStringLiteral("oob");
    delete m_listener.data();
    if (GallerySettings::smugMugLoopback()) {
        // The browser comes back to a one-use listener instead of showing
        // the code to copy.
        auto* listener = new OAuthLoopback;
        if (listener->listen()) {
            m_listener = listener;
            r.callback = listener->redirectUri();
        } else {
            delete listener;
        }
    }
    const QString reply = tokenExchange(SmugMugSigning::signedQueryUrl(r), &m_tokenFailure);
    if (reply.isEmpty())
        return;
    o.requestToken = SmugMugReply::formValue(reply, QStringLiteral("oauth_token"));
    o.requestTokenSecret = SmugMugReply::formValue(reply, QStringLiteral("oauth_token_secret"));
}

void SmugMugClient::smugMugGetUserAuth()
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    account->thisOauth->verificationCode.clear();
    OAuthLoopback* listener = m_listener.data();
    m_listener = nullptr;
    if (m_openAuthWindow)
        m_openAuthWindow(listener);
    else
        delete listener;
}

void SmugMugClient::smugMugFinishTokenAndLoad(bool announce)
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    m_tokenFailure.clear();
    smugMugGetAccessToken();
    if (account->thisOauth->accessToken.isEmpty()) {
        // One message: the reason the exchange gave, after the request to retry.
        const QString text = QStringLiteral("We were not able to authenticate with SmugMug, please try again");
        m_panel.showMessage(m_tokenFailure.isEmpty() ? text : text + QStringLiteral(". ") + m_tokenFailure);
        return;
    }
    m_listing.showSignedIn(
        [this] {
            SmugMugGetRootCollection(false);
            smugMugLoadList(smugMugGroupHierarchy);
        },
        announce);
}

void SmugMugClient::smugMugGetAccessToken()
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    oAuth& o = *account->thisOauth;
    if (o.verificationCode.isEmpty() || o.requestToken.isEmpty() || o.requestTokenSecret.isEmpty())
        return;
    SmugMugSigning::Request r =
        legRequest(SmugMugSigning::Kind::AccessToken, QStringLiteral("/services/oauth/1.0a/getAccessToken"), o);
    r.token = o.requestToken;
    r.tokenSecret = o.requestTokenSecret;
    r.verifier = o.verificationCode;
    const QString reply = tokenExchange(SmugMugSigning::signedQueryUrl(r), &m_tokenFailure);
    if (reply.isEmpty())
        return;
    o.accessToken = SmugMugReply::formValue(reply, QStringLiteral("oauth_token"));
    o.accessTokenSecret = SmugMugReply::formValue(reply, QStringLiteral("oauth_token_secret"));
    if (store()) {
        store()->setValueGallery(account);
        store()->save();
    }
}
