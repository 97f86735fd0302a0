#pragma once
// The browser step of ShootProof's OAuth 2 authorization-code grant: the
// authorise button opens ShootProof's page for the program's client id and
// the record's scopes, the verify button puts the code the user pasted (or
// the loopback listener received) into the record and hands over to the
// ShootProof client, for the account the window was opened for. A code that
// ShootProof refuses leaves the window open for the code to be pasted again.
#include "gallery/ui/GalleryAuthWindow.h"

class WindowShootProofAuth : public GalleryAuthWindow {
    Q_OBJECT
public:
    explicit WindowShootProofAuth(QWidget* parent = nullptr);

    // The opener (CCGallery.shootProofGetUserAuth): for the panel's current
    // account, the code emptied, a new window with the client id set up and
    // shown without waiting. Null when there is no account or record.
    static WindowShootProofAuth* openFor(GalleryPanelHost& panel);

    // The ShootProof OAuth 2 client id.
    QString apikey;

    void setup();

protected:
    QUrl authorisationAddress() override;
    QString authorisationHost() const override;
    bool finish(GalleryPanelHost& panel) override;
};
