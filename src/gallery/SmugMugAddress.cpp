#include "gallery/SmugMugAddress.h"

#include "gallery/GallerySettings.h"

#include <QUrl>

namespace SmugMugAddress {

namespace {

// The address as built, checked to name exactly the configured host.
QString onHost(const QString& host, const QString& path)
{
    if (host.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return QString();
    const QString address = GallerySettings::httpsAddress(host, path);
    const QUrl url(address, QUrl::StrictMode);
    const QUrl expected(QStringLiteral("https://") + host + QStringLiteral("/"), QUrl::StrictMode);
    if (!url.isValid() || !expected.isValid() || url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty()
        || url.host() != expected.host() || url.port() != expected.port() || url.hasQuery() || url.hasFragment())
        return QString();
    return address;
}

} // namespace

bool isSafeUri(const QString& uri)
{
    if (!uri.startsWith(QLatin1String("/api/v2/")) || uri.contains(QLatin1String("..")))
        return false;
    for (const QChar c : uri) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('@') || c == QLatin1Char('?')
            || c == QLatin1Char('#') || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

bool isUsableNickname(const QString& nickname)
{
    return !nickname.isEmpty() && nickname != QLatin1String("username");
}

QString rootPath(const QString& nickname)
{
    return QStringLiteral("/api/v2/folder/user/") + QString::fromLatin1(QUrl::toPercentEncoding(nickname));
}

QString apiUrl(const QString& path)
{
    return onHost(GallerySettings::smugMugApiHost(), path);
}

QString uploadUrl()
{
    return onHost(GallerySettings::smugMugUploadHost(), QStringLiteral("/"));
}

} // namespace SmugMugAddress
