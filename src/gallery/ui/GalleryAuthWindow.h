#pragma once
// What the SmugMug and ShootProof authorisation windows share: the two
// states (authorise, then enter the code), the window height taken from the
// verify button, the empty-code rule, closing after the hand-over (or staying
// for another paste when the service refused the code), opening
// the service's page only over https on its configured host, and taking the
// code from a loopback listener when the service's setting has one. An
// empty code is refused with a message; the panel hears when the window
// closes.
#include "gallery/GalleryPanelHost.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>

#include <memory>

class CCTextFieldSmall;
class OAuthLoopback;
class ZSButtonPicture;
class ZSLabelLight;
class ZSLabelStandard;

class GalleryAuthWindow : public QDialog {
    Q_OBJECT
public:
    // The record being authorised: the account's own, not a copy.
    std::shared_ptr<oAuth> existingOauth;

    // The panel that continues the sign-in (ccGal).
    void setCcGal(GalleryPanelHost* panel);
    GalleryPanelHost* ccGal() const;

    CCTextFieldSmall* TextField1() const { return m_code; }
    ZSLabelLight* WQLabel2() const { return m_explanation; }
    ZSButtonPicture* ZSButtonPictureVerify() const { return m_verify; }
    ZSButtonPicture* ZSButtonPictureAuth() const { return m_authorise; }
    ZSLabelStandard* WQLabel1() const { return m_heading; }
    OAuthLoopback* loopback() const { return m_loopback; }

    void ZSButtonPictureAuth_Action();
    void ZSButtonPictureVerify_Action();

public:
    // How one window of the kind is laid out and worded.
    struct Design {
        QString service; // as the messages name it
        QString title;
        QRect heading;
        QString headingText;
        QRect explanation;
        QString explanationText;
        QRect code;
        QString cue;
        QRect authorise;
        QRect verify;
        QString pasteText;
    };

protected:
    GalleryAuthWindow(const Design& design, QWidget* parent);
    // The page to open; may start the loopback listener first.
    virtual QUrl authorisationAddress() = 0;
    // The configured host the page must be on.
    virtual QString authorisationHost() const = 0;
    // The client's last leg (the record holds the code). False keeps the
    // window open for another code: the one given was not taken.
    virtual bool finish(GalleryPanelHost& panel) = 0;
    // Takes the listener (made by the caller or the subclass) and arms it:
    // its code fills the field and runs Verify.
    void adoptListener(OAuthLoopback* loopback);

private:
    // Tells the panel, once, that the window has gone.
    void tellClosed();

    Design m_design;
    QPointer<QWidget> m_panelGuard;
    GalleryPanelHost* m_panel = nullptr;
    CCTextFieldSmall* m_code;
    ZSLabelLight* m_explanation;
    ZSButtonPicture* m_verify;
    ZSButtonPicture* m_authorise;
    ZSLabelStandard* m_heading;
    OAuthLoopback* m_loopback = nullptr;
    bool m_closedTold = false;
};
