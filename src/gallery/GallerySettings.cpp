#include "gallery/GallerySettings.h"

#include "app/SettingsSource.h"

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
