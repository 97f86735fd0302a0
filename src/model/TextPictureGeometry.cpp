// The text box's bounds, centring tests, repair after an album resize and
// hit tests.
#include "model/TextPicture.h"

#include "app/Exceptions.h"
#include "app/WholeNumbers.h"
#include "model/CenterOffset.h"
#include "model/OpenAlbum.h"

#include <cmath>

namespace {
OpenAlbum::Size openAlbum()
{
    const std::optional<OpenAlbum::Size> album = OpenAlbum::current();
    if (!album)
        throw NilObjectException(QStringLiteral("No album is open for the text box's centring test"));
    return *album;
}

// Within one output pixel on each axis, both ends included.
bool nearCorner(double x, double y, qint64 left, qint64 top)
{
    return double(left) - 1 <= x && x <= double(left) + 1 && double(top) - 1 <= y && y <= double(top) + 1;
}

// Album sizes come from a file and may be of any size.
qint64 cut(double value)
{
    return truncatedInteger(value);
}
} // namespace

void TextPicture::FixLeftAndTopBounds(double largestWidth, double largestHeight)
{
    if (left < 0)
        left = 0;
    else if (double(left) > largestWidth - double(width))
        left = cut(largestWidth - double(width));
    if (top < 0)
        top = 0;
    else if (double(top) > largestHeight - double(height))
        top = cut(largestHeight - double(height));
}

bool TextPicture::isCentered(const QString& side) const
{
    const OpenAlbum::Size album = openAlbum();
    const double half = album.width / 2;
    const double shift =
        ModuleImage::getCenterOffsetText(width, Centring::Album{album.width, album.trim, album.dpi});
    double x = (half - double(width)) / 2;
    const double y = (album.height - double(height)) / 2;
    if (side.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0)
        x = x + shift;
    else if (side.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        x = x + half - shift;
    else
        return false;
    return nearCorner(x, y, left, top);
}

bool TextPicture::isCenteredToSpread() const
{
    const OpenAlbum::Size album = openAlbum();
    const double x = (album.width - double(width)) / 2;
    const double y = (album.height - double(height)) / 2;
    return nearCorner(x, y, left, top);
}

void TextPicture::RepairAfterResize(double newWidth, double newHeight)
{
    if (newWidth <= 0 || newHeight <= 0)
        return;
    const double y = (newHeight - double(height)) / 2;
    if (shouldCenterToSpread) {
        top = cut(y);
        left = cut((newWidth - double(width)) / 2);
    } else if (shouldCenterToLeft) {
        top = cut(y);
        left = cut((newWidth / 2 - double(width)) / 2);
    } else if (shouldCenterToRight) {
        top = cut(y);
        left = cut(newWidth / 2 + (newWidth / 2 - double(width)) / 2);
    }
    shouldCenterToSpread = false;
    shouldCenterToLeft = false;
    shouldCenterToRight = false;
    FixLeftAndTopBounds(newWidth, newHeight);
}

bool TextPicture::withinMyBounds(qint64 x, qint64 y, double scale) const
{
    const double px = double(x);
    const double py = double(y);
    return double(left) * scale <= px && px <= double(left + width) * scale && double(top) * scale <= py
           && py <= double(top + height) * scale;
}

bool TextPicture::withinMyResizer(qint64 x, qint64 y, double scale) const
{
    const double px = double(x);
    const double py = double(y);
    const double right = double(left + width) * scale;
    return right - 8 <= px && px <= right && double(top) * scale <= py && py <= double(top + height) * scale;
}
