#pragma once
// The gallery services' hosts, keys and switches, all settings (see
// resources/settings/defaults.conf); none is written into code or logs.
#include <QString>
#include <QStringList>

namespace GallerySettings {
// "host" or "host:port" of PhotoShelter's member interface.
QString photoShelterApiHost();
// The program's PhotoShelter API key.
QString photoShelterApiKey();
// The host of PhotoShelter's gallery pages.
QString photoShelterWebHost();
// The host of SmugMug's interface and authorisation page.
QString smugMugApiHost();
// The host of SmugMug's image upload.
QString smugMugUploadHost();
// The program's SmugMug OAuth 1.0a consumer key and secret.
QString smugMugConsumerKey();
QString smugMugConsumerSecret();
// Zenfolio's JSON-RPC endpoint (an https address), and the hosts its
// photo sets' upload addresses may name.
QString zenfolioApiEndpoint();
QStringList zenfolioUploadHosts();
// The host of ShootProof's authorisation page and token request.
QString shootProofAuthHost();
// The program's ShootProof OAuth 2 client id.
QString shootProofClientId();
// ShootProof's API endpoint, an https address.
QString shootProofApiEndpoint();
// The page of a service without upload ("Pixieset", "Pic-Time", "Pass";
// names compare without regard to case): an http or https address, else
// empty (also for any other service).
QString fileOnlyServicePage(const QString& service);
// Whether the browser returns the code to a loopback listener (per
// service), and whether ShootProof's request carries a PKCE challenge.
bool smugMugLoopback();
bool shootProofLoopback();
bool shootProofPkce();
// The web hosts of the services' pages, which the panel opens: SmugMug's
// domain (each user's pages are on a host under it), ShootProof's and
// Zenfolio's hosts.
QString smugMugWebDomain();
QString shootProofWebHost();
QString zenfolioWebHost();
// "https://" + host + path.
QString httpsAddress(const QString& host, const QString& path);
} // namespace GallerySettings
