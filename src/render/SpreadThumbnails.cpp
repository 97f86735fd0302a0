#include "render/SpreadThumbnails.h"

#include "imaging/pipeline/PicturePrimitives.h"
#include "model/Spread.h"
#include "render/DesignTimePicture.h"

#include <new>

QImage SpreadRender::Thumbnail(Spread& spread, int width, int height)
{
    const QImage& kept = spread.bufferThumbnail;
    if (!kept.isNull() && (kept.width() == width || kept.height() == height))
        return kept;
    if (!spread.buffer.isNull()) {
        const int fittedWidth = static_cast<int>(
            ModuleImage::getAspectRatioWidth(spread.buffer.width(), spread.buffer.height(), width, height));
        const int fittedHeight = static_cast<int>(
            ModuleImage::getAspectRatioHeight(spread.buffer.width(), spread.buffer.height(), width, height));
        if (spread.buffer.hasAlphaChannel())
            spread.buffer = ModuleImage::swapTransparency(spread.buffer);
        QImage scaled = spread.buffer.scaled(fittedWidth, fittedHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (scaled.isNull())
            throw std::bad_alloc();
        spread.bufferThumbnail = scaled;
        return spread.bufferThumbnail;
    }
    spread.bufferThumbnail = getDesignTimePicture(spread, width, height, true, -1);
    return spread.bufferThumbnail;
}
