#include "app/FormatConversion.h"

#include "app/SideBySide.h"

#include <QColorSpace>

#include <algorithm>
#include <cstring>

namespace {
// Qt converts on the calling thread below this many pixels (two of its
// 65,536-pixel segments).
constexpr qint64 kSharedFromPixels = qint64(2) << 16;

// Formats whose rows convert on their own (no colour table to carry).
bool rowsOnTheirOwn(QImage::Format format)
{
    return QImage::toPixelFormat(format).colorModel() != QPixelFormat::Indexed
           && format != QImage::Format_Mono && format != QImage::Format_MonoLSB && format != QImage::Format_Invalid;
}

bool inBands(const QImage& picture, QImage::Format format)
{
    return !picture.isNull() && picture.format() != format
           && qint64(picture.width()) * picture.height() >= kSharedFromPixels && rowsOnTheirOwn(picture.format())
           && rowsOnTheirOwn(format) && SideBySide::forTheGuiThread();
}

int bandRows(const QImage& picture)
{
    return std::max(1, int((kSharedFromPixels - 1) / std::max(1, picture.width())));
}

// Rows [y, y + rows) of the picture converted by Qt: too few pixels for it
// to share out.
QImage band(const QImage& picture, int y, int rows, QImage::Format format)
{
    const QImage view(picture.constScanLine(y), picture.width(), rows, picture.bytesPerLine(), picture.format());
    return view.convertToFormat(format);
}
} // namespace

QImage FormatConversion::converted(const QImage& picture, QImage::Format format)
{
    if (!inBands(picture, format))
        return picture.convertToFormat(format);
    QImage out(picture.size(), format);
    if (out.isNull())
        return {};
    const int step = bandRows(picture);
    for (int y = 0; y < picture.height(); y += step) {
        const int rows = std::min(step, picture.height() - y);
        const QImage done = band(picture, y, rows, format);
        if (done.isNull())
            return {};
        const qsizetype bytes = std::min(out.bytesPerLine(), done.bytesPerLine());
        for (int r = 0; r < rows; ++r)
            std::memcpy(out.scanLine(y + r), done.constScanLine(r), size_t(bytes));
    }
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    out.setOffset(picture.offset());
    out.setColorSpace(picture.colorSpace());
    const QStringList keys = picture.textKeys();
    for (const QString& key : keys)
        out.setText(key, picture.text(key));
    return out;
}

void FormatConversion::convert(QImage& picture, QImage::Format format)
{
    if (!inBands(picture, format)) {
        picture.convertTo(format);
        return;
    }
    if (picture.depth() != QImage::toPixelFormat(format).bitsPerPixel()) {
        QImage done = converted(picture, format);
        if (!done.isNull())
            picture = std::move(done);
        return;
    }
    // Band by band over its own rows, then known by the new format; memory
    // that runs out on the way leaves no picture, as Qt's conversion does,
    // never rows of two formats.
    if (!picture.bits()) {
        picture = QImage();
        return;
    }
    const int step = bandRows(picture);
    for (int y = 0; y < picture.height(); y += step) {
        const int rows = std::min(step, picture.height() - y);
        const QImage done = band(picture, y, rows, format);
        if (done.isNull()) {
            picture = QImage();
            return;
        }
        const qsizetype bytes = std::min(picture.bytesPerLine(), done.bytesPerLine());
        for (int r = 0; r < rows; ++r)
            std::memcpy(picture.scanLine(y + r), done.constScanLine(r), size_t(bytes));
    }
    picture.reinterpretAsFormat(format);
}
