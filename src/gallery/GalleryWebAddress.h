#pragma once
// The web page of a row of the gallery tree: a gallery's or folder's page
// on its service, or the account's organiser page. Known by the row's
// first-cell tag and the first-cell tag of its folder row (a folder's JSON
// object, or something else).
//
// An address taken from a service's reply ("view_url", "WebUri") opens only
// when it is https on the service's configured web host (or a host under
// it); built addresses are made on the configured host and checked the
// same way. A SmugMug nickname, spaces removed, must be letters, digits and
// hyphens. Anything else gives no address (empty text).
#include <QString>
#include <QVariant>

namespace GalleryWebAddress {

struct Hosts {
    QString smugMugDomain;    // each user's pages are on <nickname>.<domain>
    QString shootProofHost;
    QString photoShelterHost;
    QString zenfolioHost;
    static Hosts fromSettings();
};

// folderTag: the first-cell tag of the row's folder row; an invalid QVariant
// when the row has none. username: the account's user name (SmugMug: the
// nickname).
QString forRow(const QString& service, const QString& username, const QVariant& rowTag, const QVariant& folderTag,
               const Hosts& hosts = Hosts::fromSettings());

// Whether the address is https on the host or a host under it, with no
// user information.
bool onHost(const QString& address, const QString& host);

} // namespace GalleryWebAddress
