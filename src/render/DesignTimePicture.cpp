#include "render/DesignTimePicture.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/MemoryShort.h"
#include "app/BandedDrawing.h"
#include "app/PaintInBands.h"
#include "app/WholeNumbers.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"
#include "render/DropTargetMarks.h"
#include "render/EditorLink.h"
#include "render/MarkDrawing.h"
#include "render/SpreadPicture.h"
#include "model/ZeelGroup.h"

#include <QLocale>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <new>

namespace {
constexpr int kSmallPictureWidth = 350;
constexpr int kThumbnailBox = 100;

// Sizes from the album's file and the preferences may be of any size.
int rounded(double x)
{
    return truncatedInteger<int>(std::round(x));
}

int cut(double x)
{
    return truncatedInteger<int>(x);
}

QColor bandColour()
{
    return Color{0xEA, 0xEA, 0xEA, 0x88}.toQColor();
}

bool preferenceIsTrue(const char* key)
{
    return ImagingPreferences::value(QLatin1String(key)).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The gutter allowance in inches.
double gutterTrimInches()
{
    bool ok = false;
    double value = QLocale::c().toDouble(ImagingPreferences::value(QStringLiteral("gutterTrimValue")), &ok);
    if (!ok)
        value = 0;
    if (ImagingPreferences::value(QStringLiteral("gutterTrimUnits")).compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0)
        value /= 25.4;
    return value;
}

void drawCentreLine(QPainter& g, double W, double H)
{
    MarkDrawing::straightLine(g, rounded(W / 2), 0, rounded(W / 2), cut(H), 1, 1, QColor(0xB3, 0xB3, 0xB3));
}

// The bleed along the four edges; returns its width in picture pixels.
int drawTrimBand(QPainter& g, const FolvaneProject& album, double W, double H)
{
    // A band wider than the picture looks the same as one as wide as it;
    // held so, a trim from the file of any size keeps the sums below whole.
    const double largest = std::max(W, H);
    const double trim = std::clamp((W / album.Width()) * album.Trim, -largest, largest);
    if (trim == 0)
        return 0;
    const int t = rounded(trim);
    const QColor band = bandColour();
    g.fillRect(0, 0, cut(W), t, band);
    g.fillRect(0, rounded(H - t), cut(W), t, band);
    g.fillRect(0, t, t, rounded(H - 2 * t), band);
    g.fillRect(rounded(W - t), t, t, rounded(H - 2 * t), band);
    return t;
}

void drawGutterBand(QPainter& g, const FolvaneProject& album, double W, double H, int t)
{
    const double distance = std::clamp((W / album.Width()) * (album.DPI * gutterTrimInches()), -W, W);
    g.fillRect(rounded(W / 2 - distance), t, rounded(2 * distance), cut(H - 2 * t), bandColour());
}

void drawSelection(QPainter& g, const ZeelGroup& group, const QColor& handleFill)
{
    const int pen = static_cast<int>(ModuleImage::Retina);
    MarkDrawing::outline(g, cut(group.runTimeLeft()), cut(group.runTimeTop()), cut(group.runTimeWidth()),
                         cut(group.runTimeHeight()), pen, MarkDrawing::brandColour());
    if (!MarkDrawing::isSingleTextGroup(group))
        MarkDrawing::resizeHandles(g, group, handleFill, ModuleImage::Retina);
}

void drawMarksOn(QPainter& g, Spread& spread)
{
    const double W = spread.spreadRTWidth;
    const double H = spread.spreadRTHeight;
    if (spread.buffer.width() < kSmallPictureWidth) {
        drawCentreLine(g, W, H);
        return;
    }
    const FolvaneProject& album = *spread.vqp;
    const int t = drawTrimBand(g, album, W, H);
    if (preferenceIsTrue("gutterTrimOn"))
        drawGutterBand(g, album, W, H, t);
    drawCentreLine(g, W, H);
    if (!spread.dropZone.isEmpty())
        SpreadRender::drawDropZoneMarks(spread, g);
    const QColor handleFill = spread.bgColor.toQColor();
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group)
            continue;
        if (group->dragHoverAddImage || group->dragHoverAddImageFromSpread) {
            if (!SpreadRender::drawReplaceAddCaptions(*group, g, spread.buffer.width()))
                return;
        }
        if (group->selected)
            drawSelection(g, *group, handleFill);
    }
}

// `clip`: the marks drawn within it alone (none: everywhere). In bands: a
// fill of the picture's height (the trim and gutter bands) is otherwise
// shared out to Qt's pool, whose lock the workers' scaling holds.
void drawMarks(Spread& spread, const QRegion* clip = nullptr)
{
    QPainter g(&spread.buffer);
    if (clip)
        g.setClipRegion(*clip);
    PaintInBands::paint(g, spread.buffer.rect(), [&] { drawMarksOn(g, spread); });
}

} // namespace

QString SpreadRender::outOfMemoryMessage()
{
    return QStringLiteral("The computer ran out of available memory for Folvane.  We'd love to have a copy of "
                          "this project to help investigate the matter further for you.");
}

QImage SpreadRender::getDesignTimePicture(Spread& spread, double width, double height, bool refreshFrames,
                                          int refreshIndex)
{
    const std::optional<bool> showFilename = EditorLink::showFilename();
    const int mode = showFilename.value_or(false) ? SpreadWithCaptions : SpreadPicture;
    // The photos this drawing could not find memory for are told in one
    // message, not one for each.
    MemoryShort::Gathering notDrawn;
    // A drawing that finds no memory reaches this frame, which tells it,
    // unless the caller has it thrown on.
    const bool callerTakesFailures = FailuresThrown::active();
    try {
        const MemoryShort::Thrown thrown;
        if (getPicture(spread, width, height, refreshFrames, refreshIndex, mode, true).isNull()) {
            notDrawn.tell();
            return QImage();
        }
        // The result shares spread.buffer's pixels and was let go above, so the
        // marks below go into buffer itself without a copy.
        const QImage& plain = spread.buffer;
        const double boxW = ModuleImage::getAspectRatioWidth(plain.width(), plain.height(), kThumbnailBox, kThumbnailBox);
        const double boxH = ModuleImage::getAspectRatioHeight(plain.width(), plain.height(), kThumbnailBox, kThumbnailBox);
        spread.bufferThumbnail = SpreadRender::thumbnailOf(plain, QSize(cut(boxW), cut(boxH)));
        if (spread.bufferThumbnail.isNull())
            throw std::bad_alloc();
        drawMarks(spread);
    } catch (const OutOfBoundsException&) {
        if (callerTakesFailures)
            throw;
        return QImage();
    } catch (const std::bad_alloc&) {
        if (callerTakesFailures)
            throw;
        // The spread as a whole could not be drawn: that is what is told,
        // once, not every redraw that meets it again.
        notDrawn.drop();
        MessageSink::showOnce(outOfMemoryMessage());
        return QImage();
    }
    notDrawn.tell();
    return spread.buffer;
}

namespace {
// The column (or row) of a picture `from` long that a thumbnail `to` long
// takes its pixel `i` from: the one under that pixel's centre.
int sampledAt(int i, int to, int from)
{
    return std::min(from - 1, int((qint64(2 * i + 1) * from) / (qint64(2) * to)));
}
} // namespace

QImage SpreadRender::thumbnailOf(const QImage& plain, QSize size)
{
    if (plain.isNull() || size.isEmpty() || plain.depth() != 32)
        return plain.isNull() || size.isEmpty() ? QImage()
                                                : plain.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage thumbnail(size, plain.format());
    if (thumbnail.isNull())
        return thumbnail;
    thumbnailWithin(plain, thumbnail, plain.rect());
    return thumbnail;
}

void SpreadRender::thumbnailWithin(const QImage& plain, QImage& thumbnail, const QRect& changed)
{
    if (plain.isNull() || thumbnail.isNull() || plain.depth() != 32 || thumbnail.format() != plain.format())
        return;
    const QRect within = changed & plain.rect();
    for (int y = 0; y < thumbnail.height(); ++y) {
        const int fromY = sampledAt(y, thumbnail.height(), plain.height());
        if (fromY < within.top() || fromY > within.bottom())
            continue;
        const auto* source = reinterpret_cast<const QRgb*>(plain.constScanLine(fromY));
        auto* row = reinterpret_cast<QRgb*>(thumbnail.scanLine(y));
        for (int x = 0; x < thumbnail.width(); ++x) {
            const int fromX = sampledAt(x, thumbnail.width(), plain.width());
            if (fromX >= within.left() && fromX <= within.right())
                row[x] = source[fromX];
        }
    }
}

std::optional<QList<QRect>> SpreadRender::redrawGroupAreas(Spread& spread, ZeelGroup& group, const QList<QRect>& areas)
{
    QImage& buffer = spread.buffer;
    // The picture getDesignTimePicture leaves, of a spread drawn plainly:
    // no captions, background photo, text box or drop marks that could
    // reach into the areas, an opaque ground.
    const QColor ground = spread.bgColor.toQColor();
    if (buffer.isNull() || buffer.format() != QImage::Format_ARGB32_Premultiplied
        || buffer.width() != int(spread.spreadRTWidth) || buffer.height() != int(spread.spreadRTHeight)
        || buffer.width() < kSmallPictureWidth || EditorLink::showFilename().value_or(false)
        || (spread.BGimage && !spread.BGimage->ImagePath.isEmpty()) || !spread.txt.isEmpty()
        || !spread.dropZone.isEmpty() || ground.alpha() != 255)
        return std::nullopt;
    const QPoint at(truncatedInteger<int>(group.runTimeLeft()), truncatedInteger<int>(group.runTimeTop()));
    // Each area is this group's alone on the spread.
    bool onTheSpread = false;
    for (const ZeelGroupPtr& other : spread.ZeelGroups) {
        if (!other || other->dragHoverAddImage || other->dragHoverAddImageFromSpread)
            return std::nullopt;
        if (other.get() == &group) {
            onTheSpread = true;
            continue;
        }
        const QRectF placed(other->runTimeLeft(), other->runTimeTop(), other->runTimeWidth(), other->runTimeHeight());
        for (const QRect& area : areas)
            if (placed.adjusted(-2, -2, 2, 2).intersects(QRectF(area.translated(at))))
                return std::nullopt;
    }
    if (!onTheSpread)
        return std::nullopt;
    const std::optional<QList<QRect>> redrawn = group.redrawAreas(areas);
    if (!redrawn)
        return std::nullopt;
    const QImage groupPicture = group.previewPictureFrame;
    QList<QRect> drawn;
    QRegion clip;
    for (const QRect& area : *redrawn) {
        const QRect onSpread = area.translated(at) & buffer.rect();
        if (onSpread.isEmpty())
            continue;
        {
            QPainter g(&buffer);
            g.fillRect(onSpread, ground);
        }
        BandedDrawing::draw(buffer, {{onSpread.topLeft(), groupPicture.copy(onSpread.translated(-at)), QSize(), 0}});
        SpreadRender::thumbnailWithin(buffer, spread.bufferThumbnail, onSpread);
        drawn.append(onSpread);
        clip += onSpread;
    }
    if (!drawn.isEmpty())
        drawMarks(spread, &clip);
    return drawn;
}
