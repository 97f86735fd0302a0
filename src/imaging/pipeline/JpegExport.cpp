#include "imaging/pipeline/JpegExport.h"

#include "app/Exceptions.h"
#include "app/WholeNumbers.h"
#include "imaging/pipeline/IccProfile.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/JpegEncoder.h"
#include "imaging/pipeline/ResourceProfiles.h"

#include <algorithm>

namespace {
int wholeDotsPerInch(double resolution)
{
    return std::clamp(truncatedInteger<int>(resolution), 1, 65535);
}
} // namespace

void ModuleImage::exportJpegVQ(const QImage& picture, const QString& file, double resolution, int quality, bool forceSRGB)
{
    // An sRGB export reads no setting.
    exportJpegVQ(picture, file, resolution, quality, forceSRGB,
                 forceSRGB ? QString() : ImagingPreferences::colorProfile());
}

void ModuleImage::exportJpegVQ(const QImage& picture, const QString& file, double resolution, int quality, bool forceSRGB,
                               const QString& colorProfile, const JpegEncoder::Placing& placing)
{
    const QString choice = forceSRGB ? QStringLiteral("sRGB") : colorProfile;
    const QByteArray bytes = forceSRGB ? ResourceProfiles::sRGB() : ResourceProfiles::workingProfile(choice);
    const IccProfile profile = IccProfile::fromBytes(bytes);
    if (!profile.isValid())
        throw IOException(QStringLiteral("The colour profile %1 could not be read, so %2 was not written")
                              .arg(ResourceProfiles::workingProfilePath(choice), file));

    JpegEncoder::Settings settings;
    settings.quality = quality;
    settings.dotsPerInch = wholeDotsPerInch(resolution);
    settings.iccProfile = profile.toBytes();
    JpegEncoder::writeFile(picture, file, settings, placing);
}
