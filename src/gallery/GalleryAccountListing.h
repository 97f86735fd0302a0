#pragma once
// The listing of a signed-in account's galleries, and the sign-in's word of
// success that waits on it. A sign-in opens the gallery view, which lists
// the account as it opens (a host whose view lists nothing gets the listing
// from the sign-in): one listing, so a failure is told once, and success is
// told only after a listing that told the photographer nothing.
#include "prefs/GalleryObject.h"

#include <QString>
#include <functional>

class GalleryPanelHost;

class GalleryAccountListing {
public:
    // The word of success of every service's sign-in.
    static const QString kSignedIn;
    // That word for the account: with what is not kept said, when its
    // password or sign-in could not be kept and is held for this run only.
    static QString signedInText(const GalleryObjectPtr& account);
    // The stored account holds no password (a run could not keep it): no
    // sign-in is sent with an empty one, and this says why.
    static QString noPasswordText(const GalleryObjectPtr& account);

    explicit GalleryAccountListing(GalleryPanelHost& panel) : m_panel(panel) {}

    // A listing of the account begins: a message the panel shows from here
    // on is a failure of it.
    void begin();
    // The listing has the account's galleries (an account without any
    // lists nothing, and says nothing).
    void listed();

    // After a sign-in: shows the gallery view, lists the account through
    // `list` unless the view has, and with `announce` tells success once the
    // listing told no failure.
    void showSignedIn(const std::function<void()>& list, bool announce);

private:
    GalleryPanelHost& m_panel;
    int m_begun = 0;
    int m_toldBefore = 0;
    bool m_listedWell = false;
};
