#include "editor/pictures/CanvasDecode.h"

#include "app/Answers.h"
#include "app/SharedPictures.h"
#include "imaging/pipeline/JpegLoader.h"

#include <new>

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

CanvasDecode::Decoded decodeAsLoaded(const QString& path, int reduction, const QString& colorProfile)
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
        return CanvasDecode::Decoded{loaded.picture(), false, PhotoFault::None, {}};
    return loadMedium(path, colorProfile);
}

CanvasDecode::Decoded decodeFitted(const QString& path, int reduction, QSize fit, const QString& colorProfile)
{
    CanvasDecode::Decoded decoded = decodeAsLoaded(path, reduction, colorProfile);
    // In the form a layer's cut is drawn in, so that the cut of the whole
    // picture shares its pixels instead of copying them (an opaque pixel is
    // the same in either form; converted in place).
    if (decoded.picture.format() == QImage::Format_RGB32) {
        decoded.picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        // Qt gives a null picture where the converted one found no memory.
        if (decoded.picture.isNull())
            throw std::bad_alloc();
    }
    // The missing-file placeholder is drawn as it is.
    if (decoded.missing || fit.isEmpty() || decoded.picture.isNull()
        || (decoded.picture.width() <= fit.width() && decoded.picture.height() <= fit.height()))
        return decoded;
    QImage fitted = decoded.picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!fitted.isNull())
        decoded.picture = std::move(fitted);
    return decoded;
}

// The canvas's pictures, one for every item that shows the same file at the
// same size while any of them holds it.
SharedPictures::Store<CanvasDecode::Decoded>& canvasPictures()
{
    static SharedPictures::Store<CanvasDecode::Decoded> store;
    return store;
}
} // namespace

CanvasDecode::Decoded CanvasDecode::decode(const QString& path, int reduction, const QString& colorProfile)
{
    return decode(path, reduction, QSize(), colorProfile);
}

CanvasDecode::Decoded CanvasDecode::decode(const QString& path, int reduction, QSize fit, const QString& colorProfile)
{
    const QString pixels = QStringLiteral("canvas|%1|%2x%3|%4")
                               .arg(QString::number(reduction), QString::number(fit.width()),
                                    QString::number(fit.height()), colorProfile);
    const std::optional<Decoded> decoded = canvasPictures().get(
        SharedPictures::keyOf(path, pixels),
        [&]() -> std::optional<Decoded> { return decodeFitted(path, reduction, fit, colorProfile); },
        // What is to be told is told to each asker; a placeholder is drawn
        // for its own cause.
        [](const Decoded& made) { return !made.missing && made.messages.isEmpty(); });
    return decoded.value_or(Decoded{});
}
