#pragma once
// One account on an online gallery service, and its OAuth state, as the
// preference store keeps them. Plain values: the gallery windows and the
// upload threads build on them.
#include <QString>
#include <memory>

struct oAuth {
    QString accessToken;
    // The token secret of an OAuth 1.0a account, or the refresh token where
    // the service's client keeps it here.
    QString accessTokenSecret;
    qint64 expiry = 0; // seconds since 1970-01-01 UTC; 0 when unset
    QString requestPermissions; // space-separated scopes the client asks for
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

private:
    QString mdescription;
};

using GalleryObjectPtr = std::shared_ptr<GalleryObject>;
