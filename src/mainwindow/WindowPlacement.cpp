#include "mainwindow/WindowPlacement.h"

#include <cmath>

WindowPlacement placeMainWindow(int storedWidth, int storedHeight, const QRect& available)
{
    constexpr int kMinWidth = 1280;
    constexpr int kMinHeight = 768;
    constexpr int kMaximiseMargin = 45;
    constexpr int kAllowance = 25;

    int width = storedWidth <= kMinWidth ? kMinWidth : storedWidth;
    int height = storedHeight <= kMinHeight ? kMinHeight : storedHeight;
    const int aw = available.width();
    const int ah = available.height();
    WindowPlacement placement;
    if (width >= aw - kMaximiseMargin && height >= ah - kMaximiseMargin) {
        placement.maximised = true;
        return placement;
    }
    if (aw < width)
        width = aw;
    if (ah - kAllowance < height)
        height = ah - kAllowance;
    int top = static_cast<int>(std::trunc((ah - height) / 2.0 + kAllowance));
    int left = static_cast<int>(std::trunc((aw - width) / 2.0));
    if (top < available.top())
        top = 2 * available.top() + kAllowance;
    if (left < available.left())
        left = available.left();
    placement.frame = QRect(left, top, width, height);
    return placement;
}
