#include "app/Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace Globals {

int ScreenIndexOfPoint(const QList<QRect>& screens, int x, int y)
{
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& s = screens[i];
        if (s.left() <= x && x <= s.left() + s.width() && s.top() <= y && y <= s.top() + s.height())
            return i;
    }
    return -1;
}

int ScreenIndex(const QRect& window, bool documentWindow, const QList<QRect>& screens)
{
    const qint64 area = static_cast<qint64>(window.width()) * window.height();
    if (window.width() <= 0 || window.height() <= 0 || area <= 0)
        return -1;
    const qint64 threshold = area / 2 + 1;
    qint64 best = 0;
    int bestIndex = -1;
    bool pointLooked = false;
    int pointScreen = -1;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& s = screens[i];
        const qint64 x0 = std::max<qint64>(0, window.left() - s.left());
        const qint64 y0 = std::max<qint64>(0, window.top() - s.top());
        const qint64 x1 = std::min<qint64>(s.width(), window.left() - s.left() + window.width());
        const qint64 y1 = std::min<qint64>(s.height(), window.top() - s.top() + window.height());
        if (!(x0 < x1 && y0 < y1))
            continue;
        const qint64 overlap = (x1 - x0) * (y1 - y0);
        if (overlap >= threshold)
            return i;
        if (overlap > best) {
            best = overlap;
            bestIndex = i;
        } else if (overlap == best && documentWindow) {
            if (!pointLooked) {
                pointScreen = ScreenIndexOfPoint(screens, window.left() + 10, window.top() + 10);
                pointLooked = true;
            }
            if (pointScreen == i)
                bestIndex = i;
        }
    }
    return bestIndex;
}

int spreadMouseCoordinate(int pointer, int windowOrigin, int panelOrigin, int canvasOrigin,
                          double spreadOffset, double retina)
{
    const double onSpread = (pointer - windowOrigin - panelOrigin - canvasOrigin - spreadOffset) * retina;
    return static_cast<int>(std::trunc(onSpread));
}

QList<QRect> screenRects()
{
    QList<QRect> rects;
    for (QScreen* screen : QGuiApplication::screens())
        rects << screen->geometry();
    return rects;
}

} // namespace Globals
