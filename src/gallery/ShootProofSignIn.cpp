// Sign-in, refresh, the reply check and the login check of the ShootProof
// client, and the guard around its synchronous calls.
#include "gallery/ShootProofClient.h"

#include "app/AppContext.h"
#include "gallery/GalleryLoginCheck.h"
#include "gallery/GalleryReplyStatus.h"
#include "gallery/GallerySettings.h"
#include "net/CertificateRefusal.h"
#include "prefs/Preferences.h"

using namespace ShootProofRequest;

const QString ShootProofClient::kScopes = QStringLiteral(
    "sp.event.get_list sp.event.create sp.album.get_list sp.album.create sp.photo.upload sp.auth.deauthorize");

const QString ShootProofClient::kRefusedNote
    = QStringLiteral("ShootProof no longer accepts the sign-in stored for this account.");

QString ShootProofClient::refusedSignInText(int httpStatus)
{
    QString text = QStringLiteral("ShootProof no longer accepts the sign-in stored for this account");
    if (GalleryReplyStatus::isFailure(httpStatus))
        text += QStringLiteral(" (HTTP status %1)").arg(httpStatus);
    return text + QStringLiteral(": press Refresh or Upload to authorise Folvane again.");
}

namespace {
Preferences* store()
{
    return appContext().prefs;
}

const QString kNoReply = QStringLiteral("We didn't hear back from ShootProof, please try again later");

qint64 now()
{
    return oAuth::MakeTimeStamp().toLongLong();
}
} // namespace

ShootProofClient::ShootProofClient(GalleryPanelHost& panel, QObject* parent)
    : QObject(parent)
    , m_panel(panel)
    , m_panelLifetime(panel.lifetime())
{
}

bool ShootProofClient::panelAlive() const
{
    return !m_panelLifetime.expired();
}

bool ShootProofClient::beginWait()
{
    if (m_busy)
        return false;
    m_busy = true;
    m_panel.setPanelEnabled(false);
    return true;
}

void ShootProofClient::endWait()
{
    m_busy = false;
    m_panel.setPanelEnabled(true);
}

void ShootProofClient::storeAccount(const GalleryObjectPtr& account, bool save)
{
    if (!store() || !account)
        return;
    store()->setValueGallery(account);
    if (save)
        store()->save();
}

QString ShootProofClient::tokenRequest(const Fields& fields)
{
    m_tokenFailure.clear();
    m_tokenUnanswered = false;
    if (!beginWait())
        return QString();
    int status = 0;
    const QString reply = post(tokenAddress(), fields, &status);
    endWait();
    m_tokenUnanswered = reply.isEmpty() && status == 0;
    if (m_tokenUnanswered)
        m_tokenFailure = Net::noAnswerText(kNoReply);
    else
        m_tokenFailure = failureText(QStringLiteral("ShootProof did not sign you in."), reply, status, true);
    return m_tokenFailure.isEmpty() ? reply : QString();
}

void ShootProofClient::shootProofGetToken(bool reauthorise, const GalleryObjectPtr& passed)
{
    const GalleryObjectPtr account = passed ? passed : m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    oAuth& o = *account->thisOauth;
    o.requestPermissions = kScopes;
    if (reauthorise) {
        o.accessToken.clear();
        if (!passed)
            storeAccount(account, false);
    }
    if (o.hasNoToken()) {
        o.accessToken.clear();
        shootProofGetUserAuth(account);
        return;
    }
    shootProofGetRootCollection(false);
    shootProofLoadList(shootProofGroupHierarchy);
}

void ShootProofClient::shootProofGetUserAuth(const GalleryObjectPtr& passed)
{
    const GalleryObjectPtr account = passed ? passed : m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    account->thisOauth->verificationCode.clear();
    m_authorising = account;
    if (m_openAuthWindow)
        m_openAuthWindow();
}

GalleryObjectPtr ShootProofClient::accountOwning(const std::shared_ptr<oAuth>& record) const
{
    const GalleryObjectPtr current = m_panel.currentGO();
    if (!record || (current && current->thisOauth == record))
        return current;
    const GalleryObjectPtr authorising = m_authorising.lock();
    return authorising && authorising->thisOauth == record ? authorising : nullptr;
}

void ShootProofClient::shootProofFinishTokenAndLoad(bool showMessage, const std::shared_ptr<oAuth>& record)
{
    const GalleryObjectPtr account = accountOwning(record);
    if (!account || !account->thisOauth)
        return;
    m_tokenFailure.clear();
    shootProofGetAccessToken(account);
    if (account->thisOauth->accessToken.isEmpty()) {
        // One message: the request to retry, then why the exchange failed.
        const QString text = QStringLiteral("We were not able to authenticate with ShootProof, please try again");
        m_panel.showMessage(m_tokenFailure.isEmpty() ? text : text + QStringLiteral(". ") + m_tokenFailure);
        return;
    }
    // The tree is the panel's account's: another account shown meanwhile
    // keeps its own, and the sign-in's success is told alone.
    if (account != m_panel.currentGO()) {
        if (showMessage)
            m_panel.showMessage(GalleryAccountListing::signedInText(account));
        return;
    }
    m_listing.showSignedIn(
        [this] {
            shootProofGetRootCollection(false);
            shootProofLoadList(shootProofGroupHierarchy);
        },
        showMessage);
}

void ShootProofClient::shootProofGetAccessToken(const GalleryObjectPtr& passed)
{
    const GalleryObjectPtr account = passed ? passed : m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    oAuth& o = *account->thisOauth;
    // The redirect address and PKCE verifier the authorisation page was
    // opened with go along, as the grant requires.
    Fields fields{{"client_id", GallerySettings::shootProofClientId().toUtf8()},
                  {"grant_type", "authorization_code"},
                  {"redirect_uri", o.redirect.isEmpty() ? QByteArray("self") : o.redirect.toUtf8()},
                  {"code", o.verificationCode.toUtf8()},
                  {"scope", o.requestPermissions.toUtf8()}};
    if (!o.pkceVerifier.isEmpty())
        fields << qMakePair(QByteArray("code_verifier"), o.pkceVerifier.toUtf8());
    const QString reply = tokenRequest(fields);
    if (reply.isEmpty())
        return;
    const Grant grant = readGrant(reply, now());
    // A grant without a token signs nobody in, and nothing is kept.
    if (grant.accessToken.isEmpty())
        return;
    o.accessToken = grant.accessToken;
    o.accessTokenSecret = grant.refreshToken;
    o.expiry = grant.expiry;
    o.pkceVerifier.clear();
    o.refusedNote.clear();
    storeAccount(account, true);
}

void ShootProofClient::shootProofRefreshAccessToken()
{
    const GalleryObjectPtr account = m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    oAuth& o = *account->thisOauth;
    const QString reply = tokenRequest({{"grant_type", "refresh_token"},
                                        {"refresh_token", o.accessTokenSecret.toUtf8()},
                                        {"scope", o.requestPermissions.toUtf8()}});
    if (m_tokenUnanswered) {
        m_panel.showMessage(m_tokenFailure);
        return; // tokens and expiry stay as they were
    }
    const Grant grant = readGrant(reply, now());
    if (reply.isEmpty() || grant.accessToken.isEmpty()) {
        o.accessToken.clear();
        o.refusedNote = kRefusedNote;
        storeAccount(account, false);
        return;
    }
    o.accessToken = grant.accessToken;
    o.refusedNote.clear();
    // A grant without a new refresh token leaves the stored one standing.
    if (!grant.refreshToken.isEmpty())
        o.accessTokenSecret = grant.refreshToken;
    o.expiry = grant.expiry;
    storeAccount(account, true);
}

bool ShootProofClient::shootProofResultPassed(const QString& reply, bool useStat)
{
    (void)useStat; // every ShootProof reply carries "stat"
    const Verdict v = judge(reply);
    if (v.passed)
        return true;
    if (!v.otherStatus.isEmpty()) {
        m_panel.showMessage(v.otherStatus);
        return false;
    }
    dropRejectedToken(v);
    return false;
}

void ShootProofClient::dropRejectedToken(const Verdict& verdict)
{
    if (!verdict.tokenRejected)
        return;
    const GalleryObjectPtr account = m_panel.currentGO();
    if (account && account->thisOauth) {
        account->thisOauth->accessToken.clear();
        account->thisOauth->refusedNote = kRefusedNote;
        storeAccount(account, false);
    }
}

bool ShootProofClient::IsCurrentGalleryAuthed(bool showMessage)
{
    GalleryLoginCheck::Renewals renewals;
    renewals.refresh = [this] { shootProofRefreshAccessToken(); };
    renewals.authorise = [this] { shootProofGetToken(false); };
    renewals.store = [this](const GalleryObjectPtr& account) { storeAccount(account, false); };
    // The renewal's own message says why already: one failure, one message.
    // A refresh the service refused says nothing itself: its reason goes
    // after the check's text.
    const int told = m_panel.messagesShown();
    m_tokenFailure.clear();
    renewals.message = [this, told](const QString& text) {
        if (m_panel.messagesShown() == told)
            m_panel.showMessage(m_tokenFailure.isEmpty() ? text : text + QStringLiteral(". ") + m_tokenFailure);
    };
    return GalleryLoginCheck::check(m_panel.currentGO(), showMessage, renewals);
}
