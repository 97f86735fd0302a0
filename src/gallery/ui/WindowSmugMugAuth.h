#pragma once
// The browser step of SmugMug's OAuth 1.0a authorisation: the authorise
// button opens SmugMug's page for the record's request token, the verify
// button puts the code the user pasted (or the loopback listener received)
// into the record and hands over to the SmugMug client.
#include "gallery/ui/GalleryAuthWindow.h"

class WindowSmugMugAuth : public GalleryAuthWindow {
    Q_OBJECT
public:
    explicit WindowSmugMugAuth(QWidget* parent = nullptr);

    // The opener (CCGallery.smugMugGetUserAuth): for the panel's current
    // account, the code emptied, a new window set up and shown without
    // waiting. listener, when given, is the loopback the client registered
    // as its oauth_callback; the window takes it. Null when no account.
    static WindowSmugMugAuth* openFor(GalleryPanelHost& panel, OAuthLoopback* listener = nullptr);

    void setup();
    // Takes the loopback listener whose address went out as oauth_callback;
    // it accepts only a redirect carrying the record's request token.
    void useListener(OAuthLoopback* listener);

protected:
    QUrl authorisationAddress() override;
    QString authorisationHost() const override;
    bool finish(GalleryPanelHost& panel) override;
};
