#include "app/SmoothScaling.h"

#include "app/FormatConversion.h"
#include "app/SideBySide.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Qt scales on the calling thread below this many source pixels (two of
// its 65,536-pixel segments).
constexpr qint64 kSharedFromPixels = qint64(2) << 16;

// The source columns (or rows) a destination pixel covers, with the part of
// each it covers: destination pixel i spans [i * scale, (i + 1) * scale).
struct Span {
    int first = 0;
    std::vector<float> weights; // for first, first + 1, …; they sum to 1
};

std::vector<Span> spans(int from, int to)
{
    std::vector<Span> out(static_cast<size_t>(to));
    const double scale = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double begin = i * scale;
        const double end = std::min(double(from), (i + 1) * scale);
        Span& span = out[size_t(i)];
        span.first = std::min(from - 1, int(std::floor(begin)));
        for (int s = span.first; s < from && s < end; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, double(s));
            if (covered > 0)
                span.weights.push_back(float(covered / scale));
        }
        if (span.weights.empty())
            span.weights.push_back(1.0f);
    }
    return out;
}
} // namespace

QImage SmoothScaling::areaAveraged(const QImage& source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    const bool alpha = source.hasAlphaChannel();
    const QImage::Format work = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage from = source.format() == work ? source : FormatConversion::converted(source, work);
    QImage to(size, work);
    if (from.isNull() || to.isNull())
        return {};
    const std::vector<Span> columns = spans(from.width(), size.width());
    const std::vector<Span> rows = spans(from.height(), size.height());
    // One row of the destination at a time: the source rows it covers,
    // averaged across, then down.
    std::vector<float> across(size_t(size.width()) * 4);
    for (int y = 0; y < size.height(); ++y) {
        std::fill(across.begin(), across.end(), 0.0f);
        const Span& down = rows[size_t(y)];
        for (size_t k = 0; k < down.weights.size(); ++k) {
            const auto* line = reinterpret_cast<const QRgb*>(from.constScanLine(down.first + int(k)));
            const float wy = down.weights[k];
            for (int x = 0; x < size.width(); ++x) {
                const Span& span = columns[size_t(x)];
                float a = 0, r = 0, g = 0, b = 0;
                for (size_t j = 0; j < span.weights.size(); ++j) {
                    const QRgb p = line[span.first + int(j)];
                    const float wx = span.weights[j];
                    a += wx * float(qAlpha(p));
                    r += wx * float(qRed(p));
                    g += wx * float(qGreen(p));
                    b += wx * float(qBlue(p));
                }
                float* sum = &across[size_t(x) * 4];
                sum[0] += wy * a;
                sum[1] += wy * r;
                sum[2] += wy * g;
                sum[3] += wy * b;
            }
        }
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const float* sum = &across[size_t(x) * 4];
            const auto channel = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
            const int a = alpha ? channel(sum[0]) : 255;
            // Premultiplied colours stay within their alpha.
            out[x] = qRgba(std::min(a, channel(sum[1])), std::min(a, channel(sum[2])), std::min(a, channel(sum[3])), a);
        }
    }
    return to.format() == source.format() ? to : FormatConversion::converted(to, source.format());
}

QImage SmoothScaling::scaled(const QImage& source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    const bool large = qint64(source.width()) * source.height() >= kSharedFromPixels;
    const bool down = size.width() <= source.width() && size.height() <= source.height();
    if (large && down && source.depth() == 32 && SideBySide::forTheGuiThread())
        return areaAveraged(source, size);
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage SmoothScaling::scaledWithin(const QImage& source, QSize box)
{
    if (source.isNull() || box.isEmpty())
        return {};
    return scaled(source, source.size().scaled(box, Qt::KeepAspectRatio));
}
