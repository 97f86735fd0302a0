// Signing, the reply check, the login check and the guard around the SmugMug
// client's synchronous calls.
#include "gallery/SmugMugClient.h"

#include "gallery/GallerySettings.h"
#include "gallery/GalleryReplyStatus.h"
#include "gallery/OAuthLoopback.h"
#include "gallery/SmugMugReply.h"
#include "gallery/SmugMugSigning.h"
#include "net/HTTPSocketVQ.h"

SmugMugClient::Waits& SmugMugClient::waits()
{
    static Waits table;
    return table;
}

SmugMugClient::SmugMugClient(GalleryPanelHost& panel, QObject* parent)
    : QObject(parent)
    , m_panel(panel)
{
}

SmugMugClient::~SmugMugClient()
{
    delete m_listener.data();
}

bool SmugMugClient::beginWait()
{
    if (m_busy)
        return false;
    m_busy = true;
    m_panel.setPanelEnabled(false);
    return true;
}

void SmugMugClient::endWait()
{
    m_busy = false;
    m_panel.setPanelEnabled(true);
}

QString SmugMugClient::smugMugGetAuthHeader(const QString& url, const QString& method)
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth)
        return QString();
    return authHeaderFor(*account->thisOauth, url, method);
}

QString SmugMugClient::authHeaderFor(oAuth& record, const QString& url, const QString& method)
{
    SmugMugSigning::Request r;
    r.kind = SmugMugSigning::Kind::Resource;
    r.method = method;
    r.url = url;
    r.consumerKey = GallerySettings::smugMugConsumerKey();
    r.consumerSecret = GallerySettings::smugMugConsumerSecret();
    r.token = record.accessToken;
    r.tokenSecret = record.accessTokenSecret;
    r.nonce = SmugMugSigning::nonceFor(record);
    r.timestamp = oAuth::MakeTimeStamp();
    return SmugMugSigning::authorizationValue(r);
}

bool SmugMugClient::smugMugResultPassed(const QString& text, bool statMode)
{
    const SmugMugReply::Verdict v = SmugMugReply::judge(text, statMode);
    if (v.tell)
        m_panel.showMessage(v.message);
    return v.passed;
}

bool SmugMugClient::IsCurrentGalleryAuthed(bool showMessage)
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth)
        return false;
    if (!account->thisOauth->hasNoToken())
        return true;
    const int told = m_panel.messagesShown();
    smugMugGetToken(false);
    if (!account->thisOauth->hasNoToken())
        return true;
    // The sign-in's own message says why already: one failure, one message.
    if (showMessage && m_panel.messagesShown() == told)
        m_panel.showMessage(QStringLiteral("Unable to Login to SmugMug"));
    return false;
}

QString SmugMugClient::signedGet(const QString& url, int timeoutSeconds, int* status)
{
    HTTPSocketVQ socket;
    socket.Yield = true;
    socket.SetRequestHeader(QStringLiteral("Accept"), QStringLiteral("application/json"));
    socket.SetRequestHeader(QStringLiteral("Authorization"), smugMugGetAuthHeader(url, QStringLiteral("GET")));
    const QString reply = socket.Get(url, timeoutSeconds);
    if (status) {
        // A success without a body is a reply cut short: none came.
        const int code = socket.HTTPStatusCode();
        *status = reply.isEmpty() && !GalleryReplyStatus::isFailure(code) ? 0 : code;
    }
    return reply;
}
