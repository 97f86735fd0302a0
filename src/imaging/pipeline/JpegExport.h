#pragma once
// Writing a rendered spread or page as a JPEG file with a resolution, a
// quality and an embedded colour profile. The pixels are written as they
// are; the profile only labels them.
#include "imaging/pipeline/JpegEncoder.h"

#include <QImage>
#include <QString>

namespace ModuleImage {
// forceSRGB embeds the sRGB profile whatever "ColorProfile" says; otherwise
// "Adobe RGB (1998)" (any case) embeds Adobe RGB (1998) and every other value
// sRGB. The resolution is truncated to whole dots per inch. Throws
// IOException when the file cannot be written or the chosen profile cannot be
// read (a print file is never written unlabelled); other failures propagate.
void exportJpegVQ(const QImage& picture, const QString& file, double resolution, int quality, bool forceSRGB);
// The same with the "ColorProfile" value passed in (a job's snapshot), and
// how the file takes its name.
void exportJpegVQ(const QImage& picture, const QString& file, double resolution, int quality, bool forceSRGB,
                  const QString& colorProfile, const JpegEncoder::Placing& placing = {});
} // namespace ModuleImage
