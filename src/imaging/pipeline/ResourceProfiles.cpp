#include "imaging/pipeline/ResourceProfiles.h"

#include "app/Exceptions.h"

#include <QFile>
#include <QMutex>

namespace {
struct CachedProfile {
    explicit CachedProfile(const QString& file = QString()) : path(file) {}
    QString path;
    bool loaded = false;
    QByteArray bytes;
};

QMutex cacheMutex;
CachedProfile srgbProfile(ResourceProfiles::defaultSrgbPath());
CachedProfile adobeProfile(ResourceProfiles::defaultAdobeRgbPath());

QByteArray load(CachedProfile& cached)
{
    QMutexLocker lock(&cacheMutex);
    if (cached.loaded)
        return cached.bytes;
    // Marked first: a missing or unreadable file is not tried again.
    cached.loaded = true;
    QFile file(cached.path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Could not read the colour profile %1: %2").arg(cached.path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IOException(QStringLiteral("Could not read the colour profile %1: %2").arg(cached.path, file.errorString()));
    cached.bytes = bytes;
    return cached.bytes;
}
} // namespace

QString ResourceProfiles::defaultSrgbPath()
{
    return QStringLiteral("/usr/share/color/icc/sRGB.icc");
}

QString ResourceProfiles::defaultAdobeRgbPath()
{
    return QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");
}

QByteArray ResourceProfiles::sRGB()
{
    return load(srgbProfile);
}

QByteArray ResourceProfiles::adobeRGB1998()
{
    return load(adobeProfile);
}

bool ResourceProfiles::isAdobeRgbChoice(const QString& colorProfilePreference)
{
    return colorProfilePreference.compare(QLatin1String("Adobe RGB (1998)"), Qt::CaseInsensitive) == 0;
}

QByteArray ResourceProfiles::workingProfile(const QString& colorProfilePreference)
{
    return isAdobeRgbChoice(colorProfilePreference) ? adobeRGB1998() : sRGB();
}

QString ResourceProfiles::workingProfilePath(const QString& colorProfilePreference)
{
    QMutexLocker lock(&cacheMutex);
    return isAdobeRgbChoice(colorProfilePreference) ? adobeProfile.path : srgbProfile.path;
}

void ResourceProfiles::setPathsForTesting(const QString& srgbPath, const QString& adobeRgbPath)
{
    QMutexLocker lock(&cacheMutex);
    srgbProfile = CachedProfile(srgbPath);
    adobeProfile = CachedProfile(adobeRgbPath);
}

void ResourceProfiles::resetForTesting()
{
    setPathsForTesting(defaultSrgbPath(), defaultAdobeRgbPath());
}
