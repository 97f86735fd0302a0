#pragma once
// Whether a gallery account may be used for a request now, renewing what
// can be renewed first: the one rule behind every service client's login
// check. The service's renewals are given as calls; each works on the same
// account record and leaves a new token in it, or none.
//
//  service       no usable token            usable, in time   usable, lapsed
//  Zenfolio      sign in again              true              drop, sign in again
//  PhotoShelter  false                      true              drop, sign in again
//  ShootProof    authorise (false)          true              refresh
//  SmugMug       authorise                  true              (never lapses)
//
// A token is usable when neither empty nor "loggedoff" (Zenfolio: when not
// empty); an expiry of 0 drops the token first (not SmugMug); a token whose
// expiry is now is still in time. After a renewal the answer is whether a
// token is there, with "Unable to Login to <service>" when asked for.
#include "prefs/GalleryObject.h"

#include <functional>

namespace GalleryLoginCheck {

struct Renewals {
    std::function<void()> signIn;    // Zenfolio, PhotoShelter: sign in with the stored login
    std::function<void()> refresh;   // ShootProof: the refresh grant
    std::function<void()> authorise; // ShootProof, SmugMug: the browser authorisation
    // Keeps the account's dropped token in the preference store.
    std::function<void(const GalleryObjectPtr&)> store;
    std::function<void(const QString&)> message;
};

bool check(const GalleryObjectPtr& account, bool showMessage, const Renewals& renewals);

} // namespace GalleryLoginCheck
