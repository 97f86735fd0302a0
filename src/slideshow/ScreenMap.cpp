#include "slideshow/ScreenMap.h"

#include <algorithm>
#include <cmath>

namespace ScreenMap {

QSize pictureSize(QSize canvas, double retina)
{
    return QSize(int(std::trunc(canvas.width() * retina)), int(std::trunc(canvas.height() * retina)));
}

QList<ZSScreenRef> layout(const QList<QRect>& displays, QSize canvas, double retina)
{
    const qsizetype n = displays.size();
    if (n < 2)
        return {};
    QList<ZSScreenRef> screens;
    qint64 bl = 0, br = 0, bt = 0, bb = 0;
    for (qsizetype j = 0; j < n; ++j) {
        const QRect& d = displays.at(j);
        auto record = std::make_shared<ZSScreen>();
        record->originalIndex = j;
        record->left = d.x();
        record->top = d.y();
        record->width = d.width();
        record->height = d.height();
        br = std::max(br, record->left + record->width);
        bb = std::max(bb, record->top + record->height);
        bt = std::min(bt, record->top);
        bl = std::min(bl, record->left);
        screens.append(record);
    }
    std::stable_sort(screens.begin(), screens.end(),
                     [](const ZSScreenRef& a, const ZSScreenRef& b) { return a->left < b->left; });

    const QSize picture = pictureSize(canvas, retina);
    const double ex = double(br - bl);
    const double ey = double(bb - bt);
    double hx = bl < 0 ? double(-bl) : 0.0;
    const double hy = bt < 0 ? double(-bt) : 0.0;
    const double scale = canvas.width() / (50.0 * double(n + 1) + ex);
    const qint64 mx = qint64(std::trunc((picture.width() - ex * scale) / 2.0));
    const qint64 my = qint64(std::trunc((picture.height() - ey * scale) / 2.0));
    for (const ZSScreenRef& s : screens) {
        s->runTimeLeft = std::llround((double(s->left) + hx) * scale) + mx;
        s->runTimeTop = std::llround((double(s->top) + hy) * scale) + my;
        s->runTimeWidth = std::llround(double(s->width) * scale);
        s->runTimeHeight = std::llround(double(s->height) * scale);
        hx = std::trunc(hx + double(mx) / retina);
    }
    return screens;
}

int toPixels(int points, double retina)
{
    return int(std::trunc(points * retina));
}

ZSScreenRef hit(const QList<ZSScreenRef>& screens, int px, int py)
{
    for (const ZSScreenRef& s : screens) {
        if (s && s->runTimeLeft < px && px < s->runTimeLeft + s->runTimeWidth && s->runTimeTop < py
            && py < s->runTimeTop + s->runTimeHeight)
            return s;
    }
    return nullptr;
}

} // namespace ScreenMap
