#include "render/SpreadPicture.h"

#include "app/MemoryShort.h"

#include "app/BandedDrawing.h"
#include "app/Exceptions.h"
#include "app/PictureMemory.h"
#include "app/WholeNumbers.h"
#include "imaging/pipeline/PictureForms.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/GroupDrawnPart.h"
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"
#include "render/FileNameCaptions.h"
#include "render/PlacementRepair.h"
#include "render/TextLayerBuffers.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace {
constexpr double kMaxRenderSide = 32000;
// Each restart settles one placement request for good, so a chain longer
// than this can only be a loop; it ends the rendering as a failure.
constexpr int kMaxRestarts = 100;

struct Request {
    double fitWidth;
    double fitHeight;
    bool refreshFrames;
    int refreshIndex;
    int mode;
    bool showTextBounds;
    // The part drawn, in the fitted picture's pixels; null for all of it.
    QRect region;
};

enum class Outcome { Done, Refused, Restart };

const FolvaneProject& albumOf(const Spread& spread)
{
    if (!spread.vqp)
        throw NilObjectException(QStringLiteral("A spread without album cannot be rendered"));
    return *spread.vqp;
}

// Whether the group's frame can reach into `area`, worked out from the group
// alone, before its frame is drawn, with two pixels' leeway each way. The
// frame is laid out w pixels wide at most (the width it is asked for governs
// the layout of a group whose sides are settled), its height follows its
// layout: only the frame's top (or, held to a bottom, its bottom) is known.
bool frameMayMeet(const ZeelGroup& group, double scale, qint64 w, const QRect& area)
{
    constexpr double leeway = 2;
    // In doubles: no sum here can overflow, whatever the file held; a value
    // not a number compares false and so meets everything.
    const double areaLeft = area.left();
    const double areaRight = double(area.right()) + 1;
    const double areaTop = area.top();
    const double areaBottom = double(area.bottom()) + 1;
    double from = std::trunc(group.left * scale);
    double to = from + double(w);
    if (group.runtimeRight > 0) {
        to = group.runtimeRight;
        from = to - double(w);
    }
    if (from - leeway >= areaRight || to + leeway <= areaLeft)
        return false;
    if (group.runtimeBottom > 0)
        return !(group.runtimeBottom + leeway <= areaTop);
    return !(std::trunc(group.top * scale) - leeway >= areaBottom);
}

// How many rows of the whole picture's width a part's background is drawn
// through at a time.
constexpr int kBackgroundRows = 64;

// The background scaled over the part `area` of a picture `whole` large,
// into `part` (the area's pixels, painted by no painter meanwhile). A
// scaling painter's rounding depends on where its rows begin, so the
// background is drawn onto rows of the whole picture's width, a few at a
// time, as the whole picture's painter draws them (a band of rows maps its
// rows as the whole picture does), and the area's columns are taken from
// them: the part's pixels are the whole picture's.
void drawBackgroundPart(QImage& part, const QImage& source, double opacity, QSize whole, const QRect& area)
{
    const QRectF into(0, 0, whole.width(), whole.height());
    const QRectF from(0, 0, source.width(), source.height());
    const qsizetype partRowBytes = qsizetype(area.width()) * 4;
    for (int first = area.top(); first <= area.bottom(); first += kBackgroundRows) {
        const int rows = std::min(kBackgroundRows, area.bottom() + 1 - first);
        QImage band = PictureMemory::newZeroedPicture(whole.width(), rows, part.format());
        if (band.isNull())
            throw std::bad_alloc();
        for (int y = 0; y < rows; ++y)
            std::memcpy(band.scanLine(y) + qsizetype(area.left()) * 4, part.constScanLine(first - area.top() + y),
                        std::size_t(partRowBytes));
        {
            QPainter painter(&band);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setOpacity(opacity);
            painter.drawImage(into.translated(0, -first), source, from);
        }
        for (int y = 0; y < rows; ++y)
            std::memcpy(part.scanLine(first - area.top() + y), band.constScanLine(y) + qsizetype(area.left()) * 4,
                        std::size_t(partRowBytes));
    }
}

void drawBackgroundImage(QPainter& g, QImage& picture, Layer& layer, QSize whole, const QRect& area)
{
    QImage source = layer.p();
    if (layer.shouldSharpen)
        source = GroupHooks::sharpen(ModuleImage::cloneImage(source));
    const double opacity = 1.0 - double(layer.opaqueness) / 100.0;
    if (area.size() != whole && picture.depth() == 32 && !source.isNull()) {
        drawBackgroundPart(picture, source, opacity, whole, area);
        return;
    }
    g.setOpacity(opacity);
    ModuleImage::DrawPictureBetter(&g, source, 0, 0, whole.width(), whole.height(), 0, 0, source.width(),
                                   source.height());
    g.setOpacity(1.0);
}

Outcome renderOnce(Spread& spread, const Request& r)
{
    const FolvaneProject& album = albumOf(spread);
    spread.spreadRTWidth = ModuleImage::getAspectRatioWidth(album.Width(), album.Height(), r.fitWidth, r.fitHeight);
    spread.spreadRTHeight = ModuleImage::getAspectRatioHeight(album.Width(), album.Height(), r.fitWidth, r.fitHeight);
    if (spread.spreadRTWidth <= 0 || spread.spreadRTHeight <= 0 || spread.spreadRTWidth > kMaxRenderSide
        || spread.spreadRTHeight > kMaxRenderSide)
        return Outcome::Refused;

    const int width = static_cast<int>(spread.spreadRTWidth);
    const int height = static_cast<int>(spread.spreadRTHeight);
    // The whole picture, or the part of it asked for: drawn into a picture
    // of that part's size, everything moved by its top left corner.
    const QSize whole(width, height);
    const bool partial = !r.region.isNull();
    const QRect area = partial ? r.region & QRect(QPoint(), whole) : QRect(QPoint(), whole);
    if (area.isEmpty())
        return Outcome::Refused;
    const QColor ground = spread.bgColor.toQColor();
    // A new picture under an opaque ground is made with the ground in it, on
    // every core (the same pixels as filling it); otherwise it is cleared and
    // the ground painted over it.
    const bool filledNew = r.mode <= 1 && ground.alpha() == 255 && spread.buffer.size() != area.size()
                           && area.width() <= PictureForms::kMaxSide && area.height() <= PictureForms::kMaxSide;
    if (filledNew)
        spread.buffer = PictureMemory::newFilledPicture(area.width(), area.height(),
                                                        QImage::Format_ARGB32_Premultiplied, ground);
    else
        spread.buffer = ModuleImage::SmartCreateNewPicture(spread.buffer, area.width(), area.height());
    if (spread.buffer.isNull()) {
        // A picture of a size that can be made found no memory.
        if (area.width() <= PictureForms::kMaxSide && area.height() <= PictureForms::kMaxSide)
            throw std::bad_alloc();
        return Outcome::Refused;
    }

    QPainter g(&spread.buffer);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPoint origin = area.topLeft();
    const QTransform placed = QTransform::fromTranslate(-origin.x(), -origin.y());
    g.setTransform(placed);

    if (r.mode <= 1 && !filledNew)
        g.fillRect(area, ground);

    const LayerPtr background = spread.BGimage;
    if (background && !background->ImagePath.isEmpty()) {
        if (r.mode <= 1)
            drawBackgroundImage(g, spread.buffer, *background, whole, area);
        if (r.mode >= 1)
            FileNameCaptions::drawBackgroundCaption(g, *background, height);
    }

    spread.spreadRTScale = spread.spreadRTWidth / album.Width();
    const double scale = spread.spreadRTScale;

    const int groupCount = spread.ZeelGroups.size();
    for (int i = 0; i < groupCount; ++i) {
        if (i >= spread.ZeelGroups.size())
            throw OutOfBoundsException(QStringLiteral("A group left the spread while it was rendered"));
        const ZeelGroupPtr group = spread.ZeelGroups.at(i);
        if (!group)
            throw NilObjectException(QStringLiteral("A spread's group is missing"));
        ModuleImage::noteLayoutInEditor(group->LayoutCode);

        const qint64 w = std::lround(group->width() * scale);
        const qint64 h = std::lround(group->height() * scale);
        // A part of the picture passes over a group that stands wholly
        // outside it and will not move: its photos are never loaded. With
        // captions it is drawn (a caption may reach past its group).
        if (partial && r.mode == 0 && !frameMayMeet(*group, scale, w, area)
            && SpreadRender::groupPlacementSettled(*group, r.fitHeight))
            continue;
        const bool regenerate = r.refreshFrames && !(r.refreshIndex >= 0 && r.refreshIndex != i);
        // Of a group that will stand where its left and top put it, only the
        // items the part meets are drawn (their photos alone loaded).
        std::optional<QRect> groupPart;
        if (partial && r.mode == 0 && group->runtimeRight <= 0 && group->runtimeBottom <= 0
            && SpreadRender::groupPlacementSettled(*group, r.fitHeight)) {
            const double left = std::trunc(group->left * scale);
            const double top = std::trunc(group->top * scale);
            if (std::abs(left) < 1e9 && std::abs(top) < 1e9)
                groupPart = area.translated(-int(left), -int(top));
        }
        const GroupDrawnPart::Scope drawnPart(groupPart);
        const QImage frame = group->DrawPreviewPictureFrame(w, h, regenerate);
        if (frame.isNull())
            continue;
        // A group drawn in part: its picture is that part of the whole one.
        const std::optional<GroupDrawnPart::Drawn> part = drawnPart.drawn();
        const QSize groupSize = part ? part->whole : frame.size();
        const QPoint partAt = part ? part->part.topLeft() : QPoint();

        group->setRunTimeWidth(groupSize.width());
        group->setRunTimeHeight(groupSize.height());
        group->setRunTimeLeft(group->left * scale);
        group->setRunTimeTop(group->top * scale);
        if (group->runtimeRight > 0)
            group->setRunTimeLeft(group->runtimeRight - group->runTimeWidth());
        if (group->runtimeBottom > 0)
            group->setRunTimeTop(group->runtimeBottom - group->runTimeHeight());

        if (SpreadRender::repairGroupPlacement(*group, scale, r.fitHeight))
            return Outcome::Restart;

        if (r.mode <= 1) {
            const QPoint at = partAt
                              + QPoint(truncatedInteger<int>(group->runTimeLeft()),
                                       truncatedInteger<int>(group->runTimeTop()));
            // A print-size group goes onto the spread in bands of rows on
            // every core; the painter holds nothing that changes its pixels.
            if (spread.buffer.depth() == 32 && g.opacity() == 1.0 && !g.hasClipping() && g.transform() == placed
                && g.compositionMode() == QPainter::CompositionMode_SourceOver)
                BandedDrawing::draw(spread.buffer, {{at - origin, frame, QSize(), 0}});
            else
                ModuleImage::DrawPictureBetter(&g, frame, at.x(), at.y(), 0, 0, 0, 0, 0, 0);
        }
        if (r.mode >= 1)
            FileNameCaptions::drawGroupCaptions(g, *group);
    }

    if (r.mode > 1)
        return Outcome::Done;

    SpreadRender::drawTextBoxes(g, spread, whole, r.showTextBounds);
    return Outcome::Done;
}

} // namespace

QImage SpreadRender::getPicture(Spread& spread, double fitWidth, double fitHeight, bool refreshFrames,
                                int refreshIndex, int renderMode, bool showTextBounds)
{
    return getRegion(spread, fitWidth, fitHeight, QRect(), refreshFrames, refreshIndex, renderMode, showTextBounds);
}

QImage SpreadRender::getRegion(Spread& spread, double fitWidth, double fitHeight, const QRect& region,
                               bool refreshFrames, int refreshIndex, int renderMode, bool showTextBounds)
{
    const Request request{fitWidth,       fitHeight, refreshFrames, refreshIndex, std::clamp(renderMode, 0, 2),
                          showTextBounds, region};
    // The spread's groups look for each missing photo's file once.
    const Layer::FrameReadsOnce lookOnce;
    try {
        for (int attempt = 0; attempt <= kMaxRestarts; ++attempt) {
            switch (renderOnce(spread, request)) {
            case Outcome::Done:
                return spread.buffer;
            case Outcome::Refused:
                return QImage();
            case Outcome::Restart:
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        if (FailuresThrown::active())
            throw;
    } catch (const OutOfBoundsException&) {
        if (FailuresThrown::active())
            throw;
    }
    return QImage();
}

SpreadRender::FailuresThrown::FailuresThrown() = default;

SpreadRender::FailuresThrown::~FailuresThrown() = default;

bool SpreadRender::FailuresThrown::active()
{
    return MemoryShort::Thrown::active();
}
