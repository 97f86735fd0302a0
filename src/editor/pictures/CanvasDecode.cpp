#include "editor/pictures/CanvasDecode.h"

#include "app/Answers.h"
#include "imaging/pipeline/JpegLoader.h"

namespace {
const QString kSrgb = QStringLiteral("sRGB");

CanvasDecode::Decoded loadMedium(const QString& path)
{
    CanvasDecode::Decoded decoded;
    // The editor's own load, with its messages kept for the GUI thread,
    // which tells them.
    MessageSink::WarningCollector collector(MessageSink::WarningCollector::Kind::Carried);
    const ModuleImage::LoadResult loaded = ModuleImage::loadJPEGNow(path, QStringLiteral("Medium"), ModuleImage::LoadOptions{});
    decoded.messages = collector.warnings();
    if (loaded.ok()) {
        decoded.picture = loaded.picture();
        decoded.missing = loaded.isPlaceholder();
    }
    return decoded;
}
} // namespace

CanvasDecode::Decoded CanvasDecode::decode(const QString& path, int reduction)
{
    if (reduction < 1)
        return loadMedium(path);
    ModuleImage::LoadOptions options;
    options.collectWarnings = true; // told by the "Medium" load below
    options.target = kSrgb;
    options.printReduction = reduction;
    const ModuleImage::LoadResult loaded = ModuleImage::loadJPEGNow(path, QStringLiteral("Full"), options);
    if (loaded.ok() && !loaded.isPlaceholder() && !loaded.picture().isNull())
        return Decoded{loaded.picture(), false, {}};
    return loadMedium(path);
}
