#include "editor/crop/CropGeometry.h"

#include "imaging/pipeline/PicturePrimitives.h"

#include <algorithm>
#include <cmath>

namespace CropGeometry {

namespace {

bool within(double v, double from, double to)
{
    return from <= v && v <= to;
}

double smallestWidth(const Frame& frame)
{
    return std::min(kMinimumSide, frame.width);
}

double smallestHeight(const Frame& frame)
{
    return std::min(kMinimumSide, frame.height);
}

Rect centred(const Frame& frame, double width, double height)
{
    return Rect{(frame.width - width) / 2, (frame.height - height) / 2, width, height};
}

// Shrinks a rectangle that reaches out of the picture while keeping its
// ratio u (a ratio button is down), or else moves it back inside and cuts
// what is still larger than the picture; then no edge before the picture's
// top-left corner. Comparisons are strict: touching an edge is inside.
void clampInto(Rect& r, const Frame& frame, double u, bool ratioDown)
{
    if (ratioDown) {
        if (r.left + r.width > frame.width) {
            r.width = frame.width - r.left;
            r.height = nearest(r.width / u);
        }
        if (r.top + r.height > frame.height) {
            r.height = frame.height - r.top;
            r.width = nearest(r.height * u);
        }
        if (r.width > frame.width) {
            r.width = frame.width;
            r.height = nearest(frame.width / u);
        }
        if (r.height > frame.height) {
            r.height = frame.height;
            r.width = nearest(frame.height * u);
        }
    } else {
        if (r.left + r.width > frame.width)
            r.left = frame.width - r.width;
        if (r.top + r.height > frame.height)
            r.top = frame.height - r.height;
        if (r.width > frame.width)
            r.width = frame.width;
        if (r.height > frame.height)
            r.height = frame.height;
    }
    if (r.left < 0)
        r.left = 0;
    if (r.top < 0)
        r.top = 0;
}

// The last guard: a rectangle that some rounding made smaller than the
// least side (or empty) is given that side, so a save can never write a
// zero, negative or undefined crop.
void keepLeastSize(Rect& r, const Frame& frame)
{
    if (!(r.width >= smallestWidth(frame)))
        r.width = smallestWidth(frame);
    if (!(r.height >= smallestHeight(frame)))
        r.height = smallestHeight(frame);
}

} // namespace

double nearest(double v)
{
    return std::round(v);
}

Frame fit(double pixelWidth, double pixelHeight, double canvasWidth, double canvasHeight)
{
    Frame f;
    f.width = ModuleImage::getAspectRatioWidth(pixelWidth, pixelHeight, canvasWidth, canvasHeight);
    f.height = ModuleImage::getAspectRatioHeight(pixelWidth, pixelHeight, canvasWidth, canvasHeight);
    f.left = (canvasWidth - f.width) / 2;
    f.top = (canvasHeight - f.height) / 2;
    return f;
}

Rect fromPicturePixels(const Rect& crop, double pixelWidth, double pixelHeight, const Frame& frame)
{
    Rect r;
    r.left = nearest(crop.left / pixelWidth * frame.width);
    r.top = nearest(crop.top / pixelHeight * frame.height);
    r.height = nearest(crop.height / pixelHeight * frame.height);
    r.width = nearest(crop.width / pixelWidth * frame.width);
    // An uncropped image offers a slightly smaller rectangle, so that its
    // handles can be seen and grabbed.
    if (r.left == 0 && r.top == 0 && crop.height == pixelHeight && crop.width == pixelWidth)
        r = centred(frame, frame.width * 0.9, frame.height * 0.9);
    return r;
}

Rect toPicturePixels(const Rect& crop, double pixelWidth, double pixelHeight, const Frame& frame)
{
    return Rect{pixelWidth * (crop.left / frame.width), pixelHeight * (crop.top / frame.height),
                pixelWidth * (crop.width / frame.width), pixelHeight * (crop.height / frame.height)};
}

QString withinAnchor(const Rect& crop, const Frame& frame, double x, double y)
{
    const double L = frame.left + crop.left;
    const double T = frame.top + crop.top;
    const double R = L + crop.width;
    const double B = T + crop.height;
    const double midY = T + crop.height / 2;
    const double midX = L + crop.width / 2;
    const bool leftBand = within(x, L, L + kHandleDepth);
    const bool rightBand = within(x, R - kHandleDepth, R);
    const bool topBand = within(y, T, T + kHandleDepth);
    const bool bottomBand = within(y, B - kHandleDepth, B);
    const bool middleRow = within(y, midY - kMiddleBand, midY + kMiddleBand);
    const bool middleColumn = within(x, midX - kMiddleBand, midX + kMiddleBand);
    if (leftBand && topBand)
        return QStringLiteral("LeftTop");
    if (rightBand && topBand)
        return QStringLiteral("RightTop");
    if (leftBand && bottomBand)
        return QStringLiteral("LeftBottom");
    if (rightBand && bottomBand)
        return QStringLiteral("RightBottom");
    if (rightBand && middleRow)
        return QStringLiteral("RightCenter");
    if (leftBand && middleRow)
        return QStringLiteral("LeftCenter");
    if (middleColumn && topBand)
        return QStringLiteral("CenterTop");
    if (middleColumn && bottomBand)
        return QStringLiteral("CenterBottom");
    if (within(x, L, R) && within(y, T, B))
        return QStringLiteral("Inside");
    return QString();
}

Rect moveTo(const Rect& crop, const Frame& frame, double x, double y, qint64 offsetX, qint64 offsetY)
{
    Rect r = crop;
    r.left = x - double(offsetX);
    r.top = y - double(offsetY);
    if (r.left < 0)
        r.left = 0;
    if (r.top < 0)
        r.top = 0;
    if (r.left + r.width > frame.width)
        r.left = frame.width - r.width;
    if (r.top + r.height > frame.height)
        r.top = frame.height - r.height;
    return r;
}

Rect adjust(const Rect& crop, const Frame& frame, double x, double y, const QString& anchor, bool keep,
            bool ratioDown)
{
    const double R0 = crop.left + crop.width;
    const double B0 = crop.top + crop.height;
    const double u = crop.width / crop.height;
    const double px = std::trunc(x - frame.left);
    const double py = std::trunc(y - frame.top);
    const bool leftSide = anchor == QLatin1String("LeftTop") || anchor == QLatin1String("LeftBottom")
                          || anchor == QLatin1String("LeftCenter");
    const bool rightSide = anchor == QLatin1String("RightTop") || anchor == QLatin1String("RightBottom")
                           || anchor == QLatin1String("RightCenter");
    const bool topSide = anchor == QLatin1String("LeftTop") || anchor == QLatin1String("RightTop")
                         || anchor == QLatin1String("CenterTop");
    const bool bottomSide = anchor == QLatin1String("LeftBottom") || anchor == QLatin1String("RightBottom")
                            || anchor == QLatin1String("CenterBottom");
    const bool corner = (leftSide || rightSide) && (topSide || bottomSide);
    keep = keep && corner;

    Rect r = crop;
    if (!leftSide && !rightSide && !topSide && !bottomSide)
        return r; // not a handle: nothing changes, not even the clamp's moves
    // With the ratio kept the height follows the width: a bottom handle
    // rounds it to whole points, a top handle keeps the fraction.
    auto heightFromWidth = [&](double w) { return bottomSide ? nearest(w / u) : w / u; };

    if (leftSide) {
        r.left = px;
        r.width = R0 - px;
    } else if (rightSide) {
        r.width = px - crop.left;
    }
    if (keep) {
        // The least width that leaves both sides at the least size.
        const double least = std::max(smallestWidth(frame), smallestHeight(frame) * u);
        if (!(r.width >= least)) {
            r.width = least;
            if (leftSide)
                r.left = R0 - least;
        }
        r.height = heightFromWidth(r.width);
        if (topSide)
            r.top = B0 - r.height;
    } else {
        if ((leftSide || rightSide) && r.width < smallestWidth(frame)) {
            r.width = smallestWidth(frame);
            if (leftSide)
                r.left = R0 - r.width;
        }
        if (topSide) {
            r.top = py;
            r.height = B0 - py;
        } else if (bottomSide) {
            r.height = py - crop.top;
        }
        if ((topSide || bottomSide) && r.height < smallestHeight(frame)) {
            r.height = smallestHeight(frame);
            if (topSide)
                r.top = B0 - r.height;
        }
    }
    clampInto(r, frame, u, ratioDown);
    keepLeastSize(r, frame);
    return r;
}

Rect zoom(const Rect& crop, const Frame& frame, double width, bool ratioDown)
{
    const double u = crop.width / crop.height;
    const double cx = crop.left + crop.width / 2;
    const double cy = crop.top + crop.height / 2;
    Rect r;
    r.width = width;
    r.height = nearest(r.width / u);
    r.left = cx - r.width / 2;
    r.top = cy - r.height / 2;
    clampInto(r, frame, u, ratioDown);
    keepLeastSize(r, frame);
    return r;
}

Rect recentre(double width, double height, const Frame& frame, double prevX, double prevY)
{
    Rect r = centred(frame, width, height);
    if (r.left > 0) {
        r.left = prevX - width / 2;
        if (r.left < 0)
            r.left = 0;
        if (r.left + width > frame.width)
            r.left = frame.width - width;
    }
    if (r.top > 0) {
        r.top = prevY - height / 2;
        if (r.top < 0)
            r.top = 0;
        if (r.top + height > frame.height)
            r.top = frame.height - height;
    }
    return r;
}

Rect ratioSize(const Frame& frame, double r, bool square)
{
    if (square) {
        const double side = frame.width < frame.height ? frame.width : frame.height;
        return Rect{0, 0, side, side};
    }
    double width = frame.width;
    double height = frame.width * r;
    if (height > frame.height) {
        height = frame.height;
        width = frame.height / r;
    }
    return Rect{0, 0, width, height};
}

Rect textRatioSquare(const Frame& frame)
{
    const Rect s = ratioSize(frame, 1, true);
    return centred(frame, s.width, s.height);
}

Rect textRatioOriented(const Frame& frame, double r)
{
    double width = 0;
    double height = 0;
    if (frame.width < frame.height) {
        height = frame.height;
        width = frame.height * r;
    } else {
        width = frame.width;
        height = frame.width * r;
    }
    if (height > frame.height) {
        height = frame.height;
        width = frame.height / r;
    } else if (width > frame.width) {
        width = frame.width;
        height = frame.width / r;
    }
    return centred(frame, width, height);
}

Rect textRatioAlbum(const Frame& frame, double albumRatio)
{
    const double pictureRatio = frame.width / frame.height;
    if (albumRatio > pictureRatio)
        return centred(frame, frame.width, nearest(frame.width / albumRatio));
    return centred(frame, nearest(frame.height * albumRatio), frame.height);
}

} // namespace CropGeometry
