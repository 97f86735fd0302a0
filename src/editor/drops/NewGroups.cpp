#include "editor/drops/NewGroups.h"

#include "editor/drops/DropsHost.h"
#include "app/WholeNumbers.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"

#include <QFileInfo>
#include <cmath>

namespace NewGroups {

namespace {

constexpr double kLeastHeight = 100;
constexpr double kRightPageGap = 5; // the right page's group starts this far past the spine

enum class Target { LeftPage, RightPage, Spread };

qint64 imageCount(const ZeelGroup& group)
{
    return group.baseLayer ? group.baseLayer->sublayers.size() : 0;
}

void defaultLayout(ZeelGroup& group)
{
    group.LayoutCode = ModuleImage::getDefaultLayoutString(imageCount(group));
    ModuleImage::setCurrentImageLayout(group.LayoutCode);
}

void fitToWidth(ZeelGroup& group, double width, const OpenAlbum::Size& album)
{
    group.setWidth(width);
    group.SetWidthAndCheckZGHeightBounds(kLeastHeight, album.height);
}

// Besides sizing and marking the group, the maximise commands empty the
// drop zone and redraw; then the width governs again.
void maximise(DropsHost& host, const ZeelGroupPtr& group, Target target)
{
    if (target == Target::Spread)
        host.maximiseToSpread(group);
    else
        host.maximiseToPage(group);
    group->setDrawMaxVert(false);
}

// Lays out and places a group that holds images, for its target.
void place(DropsHost& host, const ZeelGroupPtr& group, Target target, const OpenAlbum::Size& album)
{
    const double W = album.width;
    defaultLayout(*group);
    if (target == Target::RightPage)
        group->left = W / 2 + kRightPageGap;
    fitToWidth(*group, target == Target::Spread ? W : W / 2, album);
    if (target == Target::LeftPage)
        group->left = 0;
    else if (target == Target::Spread)
        group->left = (W - group->width()) / 2;
    maximise(host, group, target);
}

double aspectOf(Target target, const OpenAlbum::Size& album)
{
    const double w = target == Target::Spread ? album.width : album.width / 2;
    return album.height != 0 ? w / album.height : -1.0;
}

Made oneGroup(DropsHost& host, const Template& style, const QStringList& files,
              const Photos& photos, const OpenAlbum::Size& album, Target target)
{
    Made made;
    ZeelGroupPtr group = fromStyle(style);
    made.added = loadInto(*group, files, photos);
    if (made.added.isEmpty())
        return made;
    made.designAspect = aspectOf(target, album);
    place(host, group, target, album);
    made.first = group;
    return made;
}

Made pageGroups(DropsHost& host, const Template& style, const QStringList& files,
                const Photos& photos, const OpenAlbum::Size& album)
{
    Made made;
    ZeelGroupPtr left = fromStyle(style);
    ZeelGroupPtr right = fromStyle(style);
    const qint64 share = leftShare(files.size(), host.leftSideLast());
    made.added = loadInto(*left, files.mid(0, share), photos) + loadInto(*right, files.mid(share), photos);
    // A page whose files all failed does not hold back the other page's.
    if (imageCount(*left) > 0)
        place(host, left, Target::LeftPage, album);
    if (imageCount(*right) > 0)
        place(host, right, Target::RightPage, album);
    made.designAspect = aspectOf(Target::LeftPage, album);
    if (imageCount(*left) > 0) {
        made.first = left;
        if (imageCount(*right) > 0)
            made.second = right;
    } else if (imageCount(*right) > 0) {
        made.first = right;
    }
    return made;
}

bool zoneIs(const QString& zone, const char* name)
{
    return zone.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

ZeelGroupPtr fromStyle(const Template& style)
{
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>(&style);
    group->insideStrokeWidth = truncatedInteger(style.insideStrokeWidth);
    group->margin = style.marginWidth();
    group->border = style.borderWidth;
    group->roundedCorner = style.roundedCorner;
    group->marginColor = style.borderColor;
    group->strokeColor = style.strokeColor;
    group->transparentMargin = style.marginTransparency;
    group->left = 0;
    return group;
}

QStringList loadInto(ZeelGroup& group, const QStringList& files, const Photos& photos)
{
    QList<ZeelGroup::NewImage> images;
    QStringList added;
    for (const QString& file : files) {
        const auto found = photos.constFind(file);
        if (found == photos.constEnd() || found->picture.isNull())
            continue;
        images << ZeelGroup::NewImage{found->picture, QFileInfo(file).absoluteFilePath(), found->frame};
        added << file;
    }
    group.addImages(images);
    return added;
}

namespace {
// The smaller of the two shares of n files (three or more).
qint64 smallerShare(qint64 n)
{
    return n <= 6 ? 1 : static_cast<qint64>(std::floor(static_cast<double>(n) * 0.33));
}
} // namespace

qint64 leftShare(qint64 n, bool& leftSideLast)
{
    if (n <= 2)
        return n == 2 ? 1 : n;
    const qint64 smaller = smallerShare(n);
    const qint64 share = leftSideLast ? n - smaller : smaller;
    leftSideLast = !leftSideLast;
    return share;
}

Made byDropZone(DropsHost& host, Spread& spread, const QString& zone, const Template& style,
                const QStringList& files, const Photos& photos, const OpenAlbum::Size& album)
{
    if (zoneIs(zone, "east coast"))
        return oneGroup(host, style, files, photos, album, Target::RightPage);
    if (zoneIs(zone, "prairies") || (zoneIs(zone, "north prairies") && files.size() == 1))
        return oneGroup(host, style, files, photos, album, Target::Spread);
    if (zoneIs(zone, "north prairies"))
        return pageGroups(host, style, files, photos, album);
    if (zoneIs(zone, "west coast"))
        return oneGroup(host, style, files, photos, album, Target::LeftPage);
    return oneGroup(host, style, files, photos, album, Target::Spread);
}

} // namespace NewGroups
