// Sign-in, the envelope's judge and the login check of the PhotoShelter
// client, and the guard around its synchronous calls.
#include "gallery/PhotoShelterClient.h"

#include "app/AppContext.h"
#include "gallery/GalleryLoginCheck.h"
#include "gallery/GalleryServiceText.h"
#include "net/CertificateRefusal.h"
#include "prefs/Preferences.h"

using namespace PhotoShelterSignIn;

namespace {
Preferences* store()
{
    return appContext().prefs;
}
} // namespace

PhotoShelterClient::PhotoShelterClient(GalleryPanelHost& panel, QObject* parent)
    : QObject(parent)
    , m_panel(panel)
    , m_panelLifetime(panel.lifetime())
{
}

bool PhotoShelterClient::panelAlive() const
{
    return !m_panelLifetime.expired();
}

bool PhotoShelterClient::beginWait()
{
    if (m_busy)
        return false;
    m_busy = true;
    m_panel.setPanelEnabled(false);
    return true;
}

void PhotoShelterClient::endWait()
{
    m_busy = false;
    m_panel.setPanelEnabled(true);
}

void PhotoShelterClient::photoShelterGetToken(bool renew, const GalleryObjectPtr& passed)
{
    const GalleryObjectPtr account = passed ? passed : m_panel.currentGO();
    if (!account || !account->thisOauth)
        return;
    oAuth& o = *account->thisOauth;
    if (renew) {
        o.accessToken.clear();
        if (!passed && store())
            store()->setValueGallery(account);
    }
    if (!o.hasNoToken())
        return;
    o.accessToken.clear();
    if (account->password.isEmpty()) {
        // An empty password is no password the service could refuse.
        m_panel.showMessage(GalleryAccountListing::noPasswordText(account));
        forgetRefusedAccount();
        return;
    }
    if (!beginWait())
        return;
    const Outcome outcome = authenticate(account->type, account->username, account->password);
    endWait();
    applySignIn(account, outcome, passed != nullptr);
}

void PhotoShelterClient::applySignIn(const GalleryObjectPtr& account, const Outcome& outcome, bool announce)
{
    oAuth& o = *account->thisOauth;
    if (outcome.token.isEmpty()) {
        o.accessToken.clear();
        if (!outcome.message.isEmpty())
            m_panel.showMessage(outcome.message, outcome.title);
        if (outcome.refusedPassword)
            forgetRefusedAccount();
        return;
    }
    o.accessToken = outcome.token;
    o.expiry = oAuth::MakeTimeStamp().toLongLong() + kTokenLifetimeSeconds;
    if (store())
        store()->setValueGallery(account);
    if (announce)
        m_listing.showSignedIn(
            [this] {
                photoShelterGetRootCollection(false);
                photoShelterLoadGrouplist();
            },
            true);
}

void PhotoShelterClient::forgetRefusedAccount()
{
    const GalleryObjectPtr current = m_panel.currentGO();
    if (store()) {
        store()->DeleteGallery(current);
        // The refused password must not come back with the next start.
        store()->save();
    }
    m_panel.refillChoices();
    m_panel.setccstate(QStringLiteral("choices"), current ? current->type : QString());
    m_panel.updateChoiceFieldLabels();
    m_panel.signInAgainAs(current ? current->username : QString());
}

bool PhotoShelterClient::photoShelterResultPassed(const QString& reply, int httpStatus)
{
    const Envelope e = readEnvelope(reply, httpStatus);
    switch (e.kind) {
    case Envelope::Kind::Ok:
        return true;
    case Envelope::Kind::HttpFailure:
        m_panel.showMessage(unreadableText(e, QStringLiteral("PhotoShelter did not create it.")));
        return false;
    case Envelope::Kind::NotJson:
        m_panel.showMessage(unreadableText(e, QStringLiteral("A JSONException has occurred.")));
        return false;
    case Envelope::Kind::NoReply:
        m_panel.showMessage(Net::noAnswerText(QStringLiteral("We didn't hear back from PhotoShelter, please try again later")));
        return false;
    case Envelope::Kind::Error:
        m_panel.showMessage(e.hasError ? GalleryServiceText::shown(jsonText(e.error))
                                        : QStringLiteral("PhotoShelter reported an error without details."));
        return false;
    case Envelope::Kind::OtherStatus:
        m_panel.showMessage(GalleryServiceText::shown(e.status));
        return false;
    default:
        return false;
    }
}

bool PhotoShelterClient::IsCurrentGalleryAuthed(bool showMessage)
{
    GalleryLoginCheck::Renewals renewals;
    renewals.signIn = [this] { photoShelterGetToken(false); };
    renewals.store = [](const GalleryObjectPtr& account) {
        if (store())
            store()->setValueGallery(account);
    };
    // The renewal's own message says why already: one failure, one message.
    const int told = m_panel.messagesShown();
    renewals.message = [this, told](const QString& text) {
        if (m_panel.messagesShown() == told)
            m_panel.showMessage(text);
    };
    return GalleryLoginCheck::check(m_panel.currentGO(), showMessage, renewals);
}
