#include "gallery/GallerySettings.h"

#include "app/SettingsSource.h"

#include <QUrl>

namespace {
QString setting(const char* key)
{
    return SettingsSource::instance().value(QLatin1String(key)).trimmed();
}

bool switchedOn(const char* key)
{
    const QString v = setting(key).toLower();
    return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes") || v == QLatin1String("on");
}
} // namespace

namespace GallerySettings {
QString photoShelterApiHost() { return setting("photoShelterApiHost"); }
QString photoShelterApiKey() { return setting("photoShelterApiKey"); }
QString photoShelterWebHost() { return setting("photoShelterWebHost"); }
QString smugMugApiHost() { return setting("smugMugApiHost"); }
QString smugMugUploadHost() { return setting("smugMugUploadHost"); }
QString smugMugConsumerKey() { return setting("smugMugConsumerKey"); }
QString smugMugConsumerSecret() { return setting("smugMugConsumerSecret"); }
QString zenfolioApiEndpoint() { return setting("zenfolioApiEndpoint"); }

QStringList zenfolioUploadHosts()
{
    QStringList hosts;
    for (const QString& host : setting("zenfolioUploadHosts").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!host.trimmed().isEmpty())
            hosts << host.trimmed();
    return hosts;
}

QString shootProofAuthHost() { return setting("shootProofAuthHost"); }
QString shootProofClientId() { return setting("shootProofClientId"); }
QString shootProofApiEndpoint() { return setting("shootProofApiEndpoint"); }

QString fileOnlyServicePage(const QString& service)
{
    const char* key = nullptr;
    if (service.compare(QLatin1String("Pixieset"), Qt::CaseInsensitive) == 0)
        key = "pixiesetPage";
    else if (service.compare(QLatin1String("Pic-Time"), Qt::CaseInsensitive) == 0)
        key = "picTimePage";
    else if (service.compare(QLatin1String("Pass"), Qt::CaseInsensitive) == 0)
        key = "passPage";
    if (!key)
        return QString();
    const QString page = setting(key);
    // Only a web page is handed to the desktop, never a file or a program.
    const QUrl url(page, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QString();
    return page;
}
QString smugMugWebDomain() { return setting("smugMugWebDomain"); }
QString shootProofWebHost() { return setting("shootProofWebHost"); }
QString zenfolioWebHost() { return setting("zenfolioWebHost"); }
bool smugMugLoopback() { return switchedOn("smugMugLoopbackAuth"); }
bool shootProofLoopback() { return switchedOn("shootProofLoopbackAuth"); }
bool shootProofPkce() { return switchedOn("shootProofPkce"); }

QString httpsAddress(const QString& host, const QString& path)
{
    return QStringLiteral("https://") + host + path;
}
} // namespace GallerySettings
