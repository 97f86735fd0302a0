#include "editor/pictures/CanvasDecode.h"

#include "app/Answers.h"
#include "imaging/pipeline/JpegLoader.h"

namespace {
const QString kSrgb = QStringLiteral("sRGB");

CanvasDecode::Decoded loadMedium(const QString& path, const QString& colorProfile)
{
    CanvasDecode::Decoded decoded;
    // The editor's own load, with its messages kept for the GUI thread,
    // which tells them.
    MessageSink::WarningCollector collector(MessageSink::WarningCollector::Kind::Carried);
    ModuleImage::LoadOptions options;
    options.colorProfile = colorProfile;
    const ModuleImage::LoadResult loaded = ModuleImage::loadJPEGNow(path, QStringLiteral("Medium"), options);
    decoded.messages = collector.warnings();
    if (loaded.ok()) {
        decoded.picture = loaded.picture();
        decoded.missing = loaded.isPlaceholder();
        decoded.fault = loaded.fault;
    }
    return decoded;
}
} // namespace

CanvasDecode::Decoded CanvasDecode::decode(const QString& path, int reduction, const QString& colorProfile)
{
    if (reduction < 1)
        return loadMedium(path, colorProfile);
    ModuleImage::LoadOptions options;
    options.colorProfile = colorProfile;
    options.collectWarnings = true; // told by the "Medium" load below
    options.target = kSrgb;
    options.printReduction = reduction;
    const ModuleImage::LoadResult loaded = ModuleImage::loadJPEGNow(path, QStringLiteral("Full"), options);
    if (loaded.ok() && !loaded.isPlaceholder() && !loaded.picture().isNull())
        return Decoded{loaded.picture(), false, PhotoFault::None, {}};
    return loadMedium(path, colorProfile);
}
