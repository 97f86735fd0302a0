#include "gallery/ui/WindowShootProofAuth.h"

#include "gallery/GallerySettings.h"
#include "gallery/OAuthLoopback.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/controls/CCTextField.h"

namespace {
GalleryAuthWindow::Design design()
{
    GalleryAuthWindow::Design d;
    d.service = QStringLiteral("ShootProof");
    d.title = QStringLiteral("ShootProof Authentication");
    d.heading = QRect(100, 69, 400, 20);
    d.headingText = QStringLiteral("Connect to ShootProof");
    d.explanation = QRect(100, 99, 400, 49);
    d.explanationText = QStringLiteral("We need you to authorize access to your ShootProof gallery");
    d.code = QRect(100, 154, 400, 30);
    d.cue = QStringLiteral("Code from ShootProof");
    d.authorise = QRect(380, 154, 120, 33);
    d.verify = QRect(380, 206, 120, 33);
    d.pasteText = QStringLiteral("Please copy and paste the code from ShootProof to complete the authorization");
    return d;
}

QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

WindowShootProofAuth::WindowShootProofAuth(QWidget* parent)
    : GalleryAuthWindow(design(), parent)
{
    setObjectName(QStringLiteral("WindowShootProofAuth"));
}

WindowShootProofAuth* WindowShootProofAuth::openFor(GalleryPanelHost& panel)
{
    const GalleryObjectPtr account = panel.currentGO();
    if (!account || !account->thisOauth)
        return nullptr;
    account->thisOauth->verificationCode.clear();
    auto* window = new WindowShootProofAuth(panel.panelWidget() ? panel.panelWidget()->window() : nullptr);
    window->setCcGal(&panel);
    window->apikey = GallerySettings::shootProofClientId();
    window->existingOauth = account->thisOauth;
    window->setup();
    window->show();
    return window;
}

void WindowShootProofAuth::setup()
{
    TextField1()->hide();
    ZSButtonPictureAuth()->show();
    ZSButtonPictureVerify()->hide();
    // Asked again because ShootProof refused the sign-in it had: it says so.
    const QString why = existingOauth ? existingOauth->refusedNote : QString();
    WQLabel2()->setText(why.isEmpty() ? QStringLiteral("We need you to authorize access to your ShootProof gallery")
                                      : why + QStringLiteral(" Please authorize access to your ShootProof gallery again."));
    WQLabel1()->show();
    WQLabel2()->show();
}

QUrl WindowShootProofAuth::authorisationAddress()
{
    const QString scopes = existingOauth ? existingOauth->requestPermissions : QString();
    QString redirect = QStringLiteral("self");
    QString extra;
    if (GallerySettings::shootProofLoopback() && existingOauth) {
        auto* listener = new OAuthLoopback(this);
        if (listener->listen()) {
            oAuth& o = *existingOauth;
            o.state = o.OauthRandomString(32);
            o.redirect = listener->redirectUri();
            listener->expect(QStringLiteral("state"), o.state, QStringLiteral("code"));
            adoptListener(listener);
            redirect = encoded(o.redirect);
            extra = QStringLiteral("&state=") + o.state;
            if (GallerySettings::shootProofPkce()) {
                o.pkceVerifier = o.OauthRandomString(64);
                extra += QStringLiteral("&code_challenge=") + OAuthLoopback::pkceChallenge(o.pkceVerifier)
                         + QStringLiteral("&code_challenge_method=S256");
            }
        } else {
            delete listener; // no port to be had: the user pastes the code
        }
    }
    const QString query = QStringLiteral("client_id=") + encoded(apikey) + QStringLiteral("&response_type=code")
                          + QStringLiteral("&redirect_uri=") + redirect + QStringLiteral("&scope=") + encoded(scopes)
                          + extra;
    return QUrl(GallerySettings::httpsAddress(GallerySettings::shootProofAuthHost(),
                                              QStringLiteral("/oauth2/authorization/new"))
                    + QLatin1Char('?') + query,
                QUrl::StrictMode);
}

QString WindowShootProofAuth::authorisationHost() const
{
    return GallerySettings::shootProofAuthHost();
}

bool WindowShootProofAuth::finish(GalleryPanelHost& panel)
{
    panel.shootProofFinishTokenAndLoad(true, existingOauth);
    // A refused code changes nothing on ShootProof's side: the code shown
    // there can be pasted again.
    return !existingOauth || !existingOauth->hasNoToken();
}
