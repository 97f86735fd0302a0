#include "gallery/ui/WindowSmugMugAuth.h"

#include "gallery/GallerySettings.h"
#include "gallery/OAuthLoopback.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"

namespace {
GalleryAuthWindow::Design design()
{
    GalleryAuthWindow::Design d;
    d.service = QStringLiteral("SmugMug");
    d.title = QStringLiteral("SmugMug Authentication");
    d.heading = QRect(100, 54, 295, 25);
    d.headingText = QStringLiteral("Connect to SmugMug");
    d.explanation = QRect(100, 84, 400, 49);
    d.explanationText = QStringLiteral("We need you to authorize access to your SmugMug gallery");
    d.code = QRect(100, 145, 400, 30);
    d.cue = QStringLiteral("Code from SmugMug");
    d.authorise = QRect(380, 145, 120, 33);
    d.verify = QRect(380, 197, 120, 33);
    d.pasteText = QStringLiteral("Please copy and paste the code from SmugMug to complete the authorization");
    return d;
}
} // namespace

WindowSmugMugAuth::WindowSmugMugAuth(QWidget* parent)
    : GalleryAuthWindow(design(), parent)
{
    setObjectName(QStringLiteral("WindowSmugMugAuth"));
}

WindowSmugMugAuth* WindowSmugMugAuth::openFor(GalleryPanelHost& panel, OAuthLoopback* listener)
{
    const GalleryObjectPtr account = panel.currentGO();
    if (!account || !account->thisOauth) {
        delete listener;
        return nullptr;
    }
    account->thisOauth->verificationCode.clear();
    auto* window = new WindowSmugMugAuth(panel.panelWidget() ? panel.panelWidget()->window() : nullptr);
    window->existingOauth = account->thisOauth;
    window->setCcGal(&panel);
    window->useListener(listener);
    window->setup();
    window->show();
    return window;
}

void WindowSmugMugAuth::setup()
{
    ZSButtonPictureAuth()->show();
    ZSButtonPictureVerify()->hide();
    WQLabel1()->show();
}

void WindowSmugMugAuth::useListener(OAuthLoopback* listener)
{
    adoptListener(listener);
}

QUrl WindowSmugMugAuth::authorisationAddress()
{
    const QString token = existingOauth ? existingOauth->requestToken : QString();
    if (loopback())
        loopback()->expect(QStringLiteral("oauth_token"), token, QStringLiteral("oauth_verifier"));
    return QUrl(GallerySettings::httpsAddress(GallerySettings::smugMugApiHost(),
                                              QStringLiteral("/services/oauth/1.0a/authorize"))
                    + QStringLiteral("?Access=Full&Permissions=Modify&oauth_token=")
                    + QString::fromLatin1(QUrl::toPercentEncoding(token)),
                QUrl::StrictMode);
}

QString WindowSmugMugAuth::authorisationHost() const
{
    return GallerySettings::smugMugApiHost();
}

bool WindowSmugMugAuth::finish(GalleryPanelHost& panel)
{
    // The window closes whatever the exchange brings: it goes first, so the
    // message that follows (the success, or why not) is the one window
    // that has the keyboard.
    hide();
    panel.smugMugFinishTokenAndLoad(true);
    return true;
}
