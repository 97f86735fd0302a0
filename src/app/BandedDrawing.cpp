#include "app/BandedDrawing.h"

#include "app/PaintInBands.h"
#include "app/SideBySide.h"

#include <QPainter>
#include <algorithm>
#include <functional>

namespace {
// Enough rows for a band's painter to cost nothing beside its pixels, few
// enough for many bands; below this many pixels in all, one painter does it.
constexpr int kRowsPerBand = 64;
// A scaling painter sets up more for each band: bands of more rows.
constexpr int kScaledRowsPerBand = 256;
constexpr qint64 kSmallPixels = qint64(512) * 512;

// Calls paint(band, firstRow) for bands of `rowsPerBand` rows of the target,
// side by side, each band a picture of its own on the target's rows (one
// band for a small target).
void inBands(QImage& target, int rowsPerBand, const std::function<void(QImage&, int)>& paint)
{
    // The rows are reached from here: no band calls into the target, which
    // would copy pixels another band shares. Each band paints a picture of
    // its own on those rows, so a painter the caller holds open on the
    // target is no hindrance.
    uchar* const bits = target.bits();
    if (!bits)
        return;
    const qsizetype bytesPerLine = target.bytesPerLine();
    const QImage::Format format = target.format();
    const int width = target.width();
    const int height = target.height();
    if (qint64(width) * height < kSmallPixels)
        rowsPerBand = height;
    // For the GUI thread no band has rows enough for Qt's raster engine to
    // share its painting out to the shared pool, which the workers fill.
    if (SideBySide::forTheGuiThread())
        rowsPerBand = std::min(rowsPerBand, PaintInBands::kRows);
    const int bands = (height + rowsPerBand - 1) / rowsPerBand;
    SideBySide::forEach(bands, [&](int band) {
        const int first = band * rowsPerBand;
        const int rows = std::min(rowsPerBand, height - first);
        QImage view(bits + first * bytesPerLine, width, rows, bytesPerLine, format);
        paint(view, first);
    });
}
} // namespace

void BandedDrawing::draw(QImage& target, const QList<Placed>& pictures, double opacity)
{
    if (target.isNull() || pictures.isEmpty())
        return;
    auto paint = [&](QImage& band, int firstRow) {
        QPainter painter(&band);
        painter.setOpacity(opacity);
        for (const Placed& placed : pictures) {
            if (placed.picture.isNull()) {
                const QRect rows(QPoint(placed.at.x(), placed.at.y() - firstRow), placed.fillSize);
                if (!rows.isEmpty() && rows.intersects(band.rect()))
                    painter.fillRect(rows, QColor::fromRgba(placed.fill));
                continue;
            }
            const QRect rows(placed.at.x(), placed.at.y() - firstRow, placed.picture.width(), placed.picture.height());
            if (rows.intersects(band.rect()))
                painter.drawImage(rows.topLeft(), placed.picture);
        }
    };
    if (target.depth() != 32) {
        paint(target, 0);
        return;
    }
    inBands(target, kRowsPerBand, paint);
}

void BandedDrawing::drawScaled(QImage& target, const QImage& source, const QRectF& into, const QRectF& from)
{
    if (target.isNull() || source.isNull() || into.isEmpty() || from.isEmpty())
        return;
    const bool smooth = into.size() != from.size();
    auto paint = [&](QImage& band, int firstRow) {
        QPainter painter(&band);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(into.translated(0, -firstRow), source, from);
    };
    if (target.depth() != 32) {
        paint(target, 0);
        return;
    }
    inBands(target, kScaledRowsPerBand, paint);
}
