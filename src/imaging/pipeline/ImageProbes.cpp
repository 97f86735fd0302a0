#include "imaging/pipeline/ImageProbes.h"

#include "imaging/pipeline/ExifOrientation.h"
#include "imaging/pipeline/IccProfile.h"
#include "imaging/pipeline/JpegDecoder.h"
#include "imaging/pipeline/JpegImporter.h"

namespace {
const QString kNoProfile = QStringLiteral("No Profile Found");

// Width and height from a fresh header read, or nothing.
bool probeSize(const JpegImporter* importer, const QString& file, int& width, int& height)
{
    JpegImporter probe;
    probe.ReadProfileData = false;
    probe.ReadExifData = false;
    probe.File = !file.isEmpty() ? file : (importer ? importer->File : QString());
    if (probe.File.isEmpty() || !probe.ReadHeader())
        return false;
    width = probe.Width;
    height = probe.Height;
    return true;
}
} // namespace

QString ModuleImage::getProfileName(const QString& file)
{
    JpegDecoder::Request request;
    request.output = JpegDecoder::Output::HeaderOnly;
    const JpegDecoder::Result header = JpegDecoder::decodeFile(file, request);
    if (!header.ok() || header.iccProfile.isEmpty())
        return kNoProfile;
    const QString identity = iccProfileIdentity(header.iccProfile);
    return identity.isEmpty() ? kNoProfile : identity;
}

int ModuleImage::imagefileHeight(const JpegImporter* importer, const QString& file)
{
    int width = 0, height = 0;
    return probeSize(importer, file, width, height) ? height : 0;
}

int ModuleImage::imagefileWidth(const JpegImporter* importer, const QString& file)
{
    int width = 0, height = 0;
    return probeSize(importer, file, width, height) ? width : 0;
}

ImageFrame ModuleImage::fileFrame(const QString& file)
{
    JpegImporter probe;
    probe.ReadProfileData = false;
    probe.ReadExifData = true;
    probe.File = file;
    if (file.isEmpty() || !probe.ReadHeader() || probe.Width <= 0 || probe.Height <= 0)
        return ImageFrame();
    return ImageFrame{QSize(probe.Width, probe.Height),
                      ExifOrientation::turnsSideways(ExifOrientation::fromExifBlock(probe.ExifData)),
                      ExifOrientation::unreadable(probe.ExifData)};
}

QSize ModuleImage::uprightFileSize(const QString& file)
{
    const ImageFrame frame = fileFrame(file);
    return frame.isValid() ? frame.upright() : QSize();
}
