#pragma once
// One account on an online gallery service, and its OAuth state, as the
// preference store keeps them. Plain values: the gallery windows and the
// upload threads build on them.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

// The authorisation state of one account. Only accessToken,
// accessTokenSecret and expiry are kept by the store; everything else lives
// in memory for the duration of one authorisation.
struct oAuth {
    QString accessToken;
    // The token secret of an OAuth 1.0a account, or the refresh token where
    // the service's client keeps it here.
    QString accessTokenSecret;
    qint64 expiry = 0; // seconds since 1970-01-01 UTC; 0 when unset
    QString requestPermissions; // space-separated scopes the client asks for
    // The request token of a running OAuth 1.0a authorisation and its secret.
    QString requestToken;
    QString requestTokenSecret;
    // The code the user brings back from the browser (or the loopback
    // listener receives).
    QString verificationCode;
    // A loopback authorisation: the address the browser is sent back to, the
    // state it must carry back, and the PKCE verifier behind the challenge.
    QString redirect;
    QString state;
    QString pkceVerifier;
    // Why the next authorisation is asked for, when the service refused the
    // sign-in stored before ("ShootProof no longer accepts the sign-in
    // stored for this account."); empty otherwise. The authorisation window
    // says it; a new token clears it. Memory only.
    QString refusedNote;

    // True when the account holds no usable token (empty or "loggedoff").
    bool hasNoToken() const;

    // The current time as whole seconds since 1970-01-01 00:00:00 UTC, in
    // plain decimal digits: the one clock of the gallery clients.
    static QString MakeTimeStamp();
    // The clock behind MakeTimeStamp; tests install a fixed one, {} restores
    // the system clock.
    static void setClock(std::function<qint64()> secondsSinceEpoch);

    // count characters from "0"-"9" and "a"-"z" (at least one), drawn from
    // this record's own generator, which is seeded from the system's secure
    // source the first time it is used.
    QString OauthRandomString(qint64 count);

private:
    // A copy of a record starts its own generator: two records never share
    // a sequence, and a copy handed to another thread never races on it.
    struct Generator {
        std::unique_ptr<std::mt19937_64> engine;
        Generator() = default;
        Generator(const Generator&) {}
        Generator& operator=(const Generator&) { return *this; }
        Generator(Generator&&) noexcept = default;
        Generator& operator=(Generator&&) noexcept = default;
    };
    Generator randomOauth;
};

struct GalleryObject {
    QString defaultGalleryText;
    QString password; // plain in memory; enciphered in the store
    std::shared_ptr<oAuth> thisOauth; // may be empty
    QString type;     // the service's name, e.g. "SmugMug"
    QString url;
    QString username;

    // The account's name, trimmed when set and when read.
    QString description() const { return mdescription.trimmed(); }
    void setDescription(const QString& value) { mdescription = value.trimmed(); }

    // A deep copy (the OAuth record copied too) for work on another thread.
    std::shared_ptr<GalleryObject> detachedCopy() const;

private:
    QString mdescription;
};

using GalleryObjectPtr = std::shared_ptr<GalleryObject>;
