#include "render/MarkDrawing.h"

#include "model/ZeelGroup.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

QColor MarkDrawing::brandColour()
{
    return QColor(0x00, 0x94, 0xAE);
}

void MarkDrawing::outline(QPainter& g, int x, int y, int width, int height, int pen, const QColor& colour)
{
    if (width < 1 || height < 1 || pen < 1)
        return;
    const int across = std::min(pen, height);
    const int down = std::min(pen, width);
    g.fillRect(x, y, width, across, colour);
    g.fillRect(x, y + height - across, width, across, colour);
    g.fillRect(x, y, down, height, colour);
    g.fillRect(x + width - down, y, down, height, colour);
}

void MarkDrawing::straightLine(QPainter& g, int x1, int y1, int x2, int y2, int penWidth, int penHeight,
                               const QColor& colour)
{
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    g.fillRect(left, top, std::abs(x2 - x1) + penWidth, std::abs(y2 - y1) + penHeight, colour);
}

bool MarkDrawing::isSingleTextGroup(const ZeelGroup& group)
{
    if (!group.baseLayer || group.baseLayer->sublayers.size() != 1)
        return false;
    const LayerPtr& only = group.baseLayer->sublayers.first();
    return only && only->ImagePath.contains(QLatin1String("THISISATEXTLAYER"));
}

void MarkDrawing::resizeHandles(QPainter& g, const ZeelGroup& group, const QColor& fill, double retina)
{
    const int s = static_cast<int>(5 * retina);
    const int h = static_cast<int>(s / 2.0);
    const double L = group.runTimeLeft();
    const double T = group.runTimeTop();
    const double W = group.runTimeWidth();
    const double H = group.runTimeHeight();
    const int xL = int(std::lround(L - h));
    const int xR = int(std::lround(L + W - s + h));
    const int xC = int(std::lround(L + W / 2 - s / 2.0));
    const int yT = int(std::lround(T - h));
    const int yB = int(std::lround(T + H - s + h));
    const int yM = int(std::lround(T + H / 2 - s / 2.0));
    const int squares[8][2] = {{xL, yT}, {xL, yM}, {xL, yB}, {xR, yT}, {xR, yM}, {xR, yB}, {xC, yT}, {xC, yB}};
    for (const auto& square : squares)
        g.fillRect(square[0], square[1], s, s, fill);
    const int pen = static_cast<int>(retina);
    for (const auto& square : squares)
        outline(g, square[0], square[1], s, s, pen, brandColour());
}
