#pragma once
// The catalogue's version (major.minor, the minor a whole number of its own:
// 2.6 is older than 2.53) and the published one on the maker's server.
#include <QString>

#include <functional>
#include <optional>

struct CatalogueVersion {
    qint64 major = 0;
    qint64 minor = 0;

    // "2.53", "2.5": plain decimal.
    QString text() const;
    bool isNewerThan(const CatalogueVersion& other) const;
    // One step above: the minor raised by one, after 99 the next major at 0.
    CatalogueVersion next() const;
    // The version file's form: "majorversion=2<newItem>minorversion=05
    // <newItem>file=suppliersv1.txt<newItem>" (without the break).
    QString versionFileText() const;
};

namespace OnlineCatalogueVersion {
// A blocking GET: the body, or empty text on failure or time-out.
using Fetch = std::function<QString(const QString& url, int timeoutSeconds)>;

// The version file's address on the server (the "serverAddress" setting).
QString versionFileUrl(const QString& server);
// The published catalogue file's address.
QString catalogueFileUrl(const QString& server);
// The version the text names; none unless it holds both items.
std::optional<CatalogueVersion> parse(const QString& text);
// Fetches and reads the version file; none when it could not be read.
std::optional<CatalogueVersion> read(const Fetch& fetch, const QString& server, int timeoutSeconds);
// The plain HTTPS socket with its event loop held while it waits.
Fetch plainSocketFetch();
} // namespace OnlineCatalogueVersion
