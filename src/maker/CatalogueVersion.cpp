#include "maker/CatalogueVersion.h"

#include "net/HTTPSocket.h"
#include "maker/MakerText.h"
#include "update/SoftwareUpdate.h"

QString CatalogueVersion::text() const
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor);
}

bool CatalogueVersion::isNewerThan(const CatalogueVersion& other) const
{
    return major != other.major ? major > other.major : minor > other.minor;
}

CatalogueVersion CatalogueVersion::next() const
{
    if (minor + 1 > 99)
        return {major + 1, 0};
    return {major, minor + 1};
}

QString CatalogueVersion::versionFileText() const
{
    return QStringLiteral("majorversion=") + QString::number(major) + QStringLiteral("<newItem>minorversion=")
           + MakerText::twoDigits(minor) + QStringLiteral("<newItem>file=suppliersv1.txt<newItem>");
}

namespace OnlineCatalogueVersion {

QString versionFileUrl(const QString& server)
{
    return SoftwareUpdate::catalogueVersionUrl(server);
}

QString catalogueFileUrl(const QString& server)
{
    return SoftwareUpdate::catalogueFileUrl(server, QStringLiteral("suppliersv1.txt"));
}

std::optional<CatalogueVersion> parse(const QString& text)
{
    const QString majorKey = QStringLiteral("majorversion");
    const QString minorKey = QStringLiteral("minorversion");
    if (!SoftwareUpdate::versionItemValue(majorKey, text) || !SoftwareUpdate::versionItemValue(minorKey, text))
        return std::nullopt;
    return CatalogueVersion{SoftwareUpdate::getVersionOnline(majorKey, text),
                            SoftwareUpdate::getVersionOnline(minorKey, text)};
}

std::optional<CatalogueVersion> read(const Fetch& fetch, const QString& server, int timeoutSeconds)
{
    if (server.isEmpty() || !fetch)
        return std::nullopt;
    return parse(fetch(versionFileUrl(server), timeoutSeconds));
}

Fetch plainSocketFetch()
{
    return [](const QString& url, int timeoutSeconds) {
        HTTPSocket socket;
        socket.Yield = false;
        return socket.Get(url, timeoutSeconds);
    };
}

} // namespace OnlineCatalogueVersion
