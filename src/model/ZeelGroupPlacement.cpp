// Where a group stands on its spread: centred, full bleed or maximised on a
// page or the spread; and moving it back inside a bound.
#include "model/ZeelGroup.h"

#include "model/CenterOffset.h"
#include "model/OpenAlbum.h"

namespace {

// v matches target within tol, both ends included.
bool matches(double v, double target, double tol)
{
    return v - tol <= target && v + tol >= target;
}

// How far from its centred place a group still counts as centred.
constexpr double kCentredWithin = 0.5;

} // namespace

bool ZeelGroup::InRows() const
{
    return !LayoutCode.contains(u'|');
}

double ZeelGroup::centringShift() const
{
    const auto album = OpenAlbum::current();
    if (!album)
        return 0;
    return ModuleImage::getCenterOffset(width(), Centring::Album{album->width, album->trim, album->dpi});
}

bool ZeelGroup::isCenteredVertically(double tol) const
{
    const auto album = OpenAlbum::current();
    if (!album)
        return false;
    return matches(top, (album->height - height()) / 2, tol);
}

bool ZeelGroup::isCenteredLeftHorizontally(double tol) const
{
    const auto album = OpenAlbum::current();
    if (!album)
        return false;
    const double shift = centringShift();
    const double page = album->width / 2;
    if (width() - 1 > page)
        return false;
    return matches(left, (page - width()) / 2 + shift, tol);
}

bool ZeelGroup::isCenteredRightHorizontally(double tol) const
{
    const auto album = OpenAlbum::current();
    if (!album)
        return false;
    const double shift = centringShift();
    const double page = album->width / 2;
    if (width() - 1 > page)
        return false;
    return matches(left, (page - width()) / 2 + page - shift, tol);
}

bool ZeelGroup::isCenteredToSpread() const
{
    const auto album = OpenAlbum::current();
    if (!album || !isCenteredVertically(0.5))
        return false;
    return matches(left, (album->width - width()) / 2, 0.5);
}

bool ZeelGroup::isCentered() const
{
    const auto album = OpenAlbum::current();
    if (!album || !isCenteredVertically(0.5))
        return false;
    if (width() - 1 > album->width / 2)
        return false;
    return isCenteredLeftHorizontally(0.5) || isCenteredRightHorizontally(0.5);
}

bool ZeelGroup::isFullBleed(const QString& which, double tol) const
{
    const auto album = OpenAlbum::current();
    if (!album)
        return false;
    const double page = album->width / 2;
    double targetLeft = 0;
    double targetWidth = 0;
    if (which.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0) {
        targetWidth = page;
    } else if (which.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0) {
        targetLeft = page;
        targetWidth = page;
    } else if (which.compare(QLatin1String("spread"), Qt::CaseInsensitive) == 0) {
        targetWidth = album->width;
    } else {
        return false;
    }
    return matches(left, targetLeft, tol) && matches(top, 0, tol)
        && matches(width(), targetWidth, tol) && matches(height(), album->height, tol);
}

bool ZeelGroup::isMaxPage() const
{
    const auto album = OpenAlbum::current();
    if (!album)
        return false;
    const double page = album->width / 2;
    const double pageHeight = album->height;
    const double centred = (page - width()) / 2;
    const bool fullHeight = matches(top, 0, 0.5) && matches(height(), pageHeight, 0.5)
        && (matches(left, centred, 0.5) || matches(left, centred + page, 0.5));
    if (!fullHeight) {
        const bool fullWidth = (matches(left, 0, 0.5) || matches(left, page, 0.5))
            && matches(width(), page, 0.5) && matches(top, (pageHeight - height()) / 2, 0.5);
        if (!fullWidth)
            return false;
    }
    if (isFullBleed(QStringLiteral("right"), 2))
        return false;
    return !isFullBleed(QStringLiteral("left"), 2);
}

bool ZeelGroup::isMaxSpread() const
{
    const auto album = OpenAlbum::current();
    if (!album)
        return false;
    if (!isCenteredToSpread())
        return false;
    if (isFullBleed(QStringLiteral("spread"), 2))
        return false;
    if (matches(top, 0, 0.5) && matches(height(), album->height, 0.5))
        return true;
    return matches(left, 0, 0.5) && matches(width(), album->width, 0.5);
}

void ZeelGroup::FixLeftAndTopBounds(double boundWidth, double boundHeight)
{
    if (left < 0)
        left = 0;
    else if (left > boundWidth - width())
        left = boundWidth - width();
    if (top < 0)
        top = 0;
    else if (top > boundHeight - height())
        top = boundHeight - height();
}

bool ZeelGroup::withinAlbum(const OpenAlbum::Size& album) const
{
    const double W = album.width;
    return !(height() > album.height) && !(width() > W / 2 && persistMaxPage) && !(width() > W);
}

bool ZeelGroup::holdWithinAlbum(const OpenAlbum::Size& album)
{
    const double W = album.width;
    const double H = album.height;
    // Every bound it breaks, in turn: a group both higher and wider than the
    // album is held on both sides at once, as the drawings that redo their
    // picture after each cut would leave it.
    bool changed = false;
    if (height() > H) {
        top = 0;
        setHeight(H);
        changed = true;
    }
    if (width() > W / 2 && persistMaxPage) {
        left = left + width() / 2 >= W / 2 ? W / 2 : 0;
        setWidth(W / 2);
        changed = true;
    }
    if (width() > W) {
        left = 0;
        setWidth(W);
        changed = true;
    }
    return changed;
}

bool ZeelGroup::centreAsRequested(const OpenAlbum::Size& album)
{
    const std::optional<QPointF> corner = centredCorner(album);
    if (!corner)
        return false;
    left = corner->x();
    top = corner->y();
    return true;
}

std::optional<QPointF> ZeelGroup::centredCorner(const OpenAlbum::Size& album) const
{
    const double W = album.width;
    const double H = album.height;
    double newLeft = left;
    double newTop = top;
    if (shouldCenterToSpreadAfterPositioning) {
        newLeft = (W - width()) / 2;
        newTop = (H - height()) / 2;
    } else if (shouldCenterAfterPositioning) {
        const double offset =
            ModuleImage::getCenterOffset(width(), Centring::Album{album.width, album.trim, album.dpi});
        const double middle = left + width() / 2;
        if (width() > W / 2) {
            if (left >= W / 2)
                newLeft = W - width();
        } else if (middle < W / 2) {
            newLeft = (W / 2 - width()) / 2 + offset;
        } else {
            newLeft = W / 2 + (W / 2 - width()) / 2 - offset;
        }
        newTop = (H - height()) / 2;
    } else {
        return std::nullopt;
    }
    // A group that stands where the request puts it, to within the half
    // pixel by which every centring test takes it as centred, stays where
    // its file or the command that made it put it: centred exactly again, it
    // would move by that fraction at a drawing.
    if (matches(left, newLeft, kCentredWithin) && matches(top, newTop, kCentredWithin))
        return std::nullopt;
    return QPointF(newLeft, newTop);
}
