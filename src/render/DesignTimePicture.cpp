#include "render/DesignTimePicture.h"

#include "app/Answers.h"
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

#include <QLocale>
#include <QPainter>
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

void drawMarks(Spread& spread)
{
    const double W = spread.spreadRTWidth;
    const double H = spread.spreadRTHeight;
    QPainter g(&spread.buffer);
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
    try {
        if (getPicture(spread, width, height, refreshFrames, refreshIndex, mode, true).isNull())
            return QImage();
        // The result shares spread.buffer's pixels and was let go above, so the
        // marks below go into buffer itself without a copy.
        const QImage& plain = spread.buffer;
        const double boxW = ModuleImage::getAspectRatioWidth(plain.width(), plain.height(), kThumbnailBox, kThumbnailBox);
        const double boxH = ModuleImage::getAspectRatioHeight(plain.width(), plain.height(), kThumbnailBox, kThumbnailBox);
        spread.bufferThumbnail = plain.scaled(cut(boxW), cut(boxH), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (spread.bufferThumbnail.isNull())
            throw std::bad_alloc();
        drawMarks(spread);
    } catch (const std::bad_alloc&) {
        if (FailuresThrown::active())
            throw;
        MessageSink::show(outOfMemoryMessage());
        return QImage();
    }
    return spread.buffer;
}
