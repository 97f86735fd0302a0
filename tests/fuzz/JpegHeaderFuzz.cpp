// Feeds arbitrary bytes to the image pipeline as a JPEG file: the header
// probe with its EXIF block and ICC profile, the PDF writer's own header
// reader, the probes the editor asks (profile name, stored size) and, for a
// picture small enough to decode in a moment, the whole load at the smallest
// size with profile conversion and orientation. Nothing may crash; where
// both header readers accept a file they must agree on its frame, and the
// decoder reading the file agrees with the decoder given its bytes.
#include "FuzzSupport.h"

#include "app/Exceptions.h"
#include "imaging/ModuleImage.h"
#include "imaging/pipeline/ExifOrientation.h"
#include "imaging/pipeline/IccProfile.h"
#include "imaging/pipeline/JpegDecoder.h"
#include "output/JpegHeader.h"

#include <cstdlib>

namespace {
// Pictures beyond this many stored pixels are only probed, never decoded:
// decoding them tells nothing about the header and costs seconds.
constexpr qint64 kMaxDecodedPixels = qint64(4096) * 4096;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    JpegDecoder::Request request;
    request.output = JpegDecoder::Output::HeaderOnly;
    const JpegDecoder::Result probe = JpegDecoder::decodeMemory(data, qint64(size), request);
    if (probe.ok()) {
        ExifOrientation::fromExifBlock(probe.exif);
        iccProfileIdentity(probe.iccProfile);
    }

    const QString path = Fuzz::scratchPath(QStringLiteral("fuzz.jpg"));
    if (!Fuzz::writeFile(path, data, size))
        return 0;
    try {
        const JpegHeader header = JpegHeaders::read(path);
        if (probe.ok()
            && (header.width != probe.storedWidth || header.height != probe.storedHeight
                || header.components != probe.components))
            std::abort();
    } catch (const FolvaneException&) {
    }
    // Read from the file a piece at a time, the header is the one read from
    // memory.
    const JpegDecoder::Result fromFile = JpegDecoder::decodeFile(path, request);
    if (fromFile.ok() != probe.ok()
        || (probe.ok()
            && (fromFile.storedWidth != probe.storedWidth || fromFile.storedHeight != probe.storedHeight
                || fromFile.components != probe.components || fromFile.exif != probe.exif
                || fromFile.iccProfile != probe.iccProfile)))
        std::abort();
    ModuleImage::getProfileName(path);
    ModuleImage::imagefileWidth(nullptr, path);

    if (!probe.ok() || qint64(probe.storedWidth) * probe.storedHeight > kMaxDecodedPixels)
        return 0;
    ModuleImage::LoadOptions options;
    options.collectWarnings = true;
    options.colorProfile = QStringLiteral("sRGB");
    // Both conversion targets, chosen by the input so a run stays repeatable.
    options.target = (size % 2) ? QStringLiteral("sRGB") : QStringLiteral("SelectedProfile");
    ModuleImage::loadJPEGNow(path, QStringLiteral("Small"), options);
    return 0;
}
