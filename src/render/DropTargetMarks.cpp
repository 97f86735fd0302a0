#include "render/DropTargetMarks.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/Color.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"
#include "render/DropZonePictures.h"
#include "render/EditorLink.h"
#include "render/MarkDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

bool sameZone(const QString& zone, const char* name)
{
    return zone.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A mark is never enlarged; a larger one shrinks into a limit x limit square.
QSize markSize(const QImage& mark, int limit)
{
    const double w = mark.width();
    const double h = mark.height();
    const double boxW = std::min<double>(limit, w);
    const double boxH = std::min<double>(limit, h);
    return QSize(static_cast<int>(ModuleImage::getAspectRatioWidth(w, h, boxW, boxH)),
                 static_cast<int>(ModuleImage::getAspectRatioHeight(w, h, boxW, boxH)));
}

void drawMark(QPainter& g, const QImage& mark, int limit, double centreX, int top)
{
    const QSize size = markSize(mark, limit);
    ModuleImage::DrawPictureBetter(&g, mark, static_cast<int>(centreX - size.width() / 2.0), top, size.width(),
                                   size.height(), 0, 0, mark.width(), mark.height(), false);
}

int middleTop(double H, int markHeight)
{
    return static_cast<int>(H / 2 - markHeight / 2.0);
}
int upperHalfTop(double H, int markHeight)
{
    return static_cast<int>((H / 2 - markHeight) / 2);
}
int lowerHalfTop(double H, int markHeight)
{
    return static_cast<int>(H / 2 + (H / 2 - markHeight) / 2);
}

void drawSpineMarks(QPainter& g, int limit, double W, double H, const QString& upperName, const QString& lowerName)
{
    const QImage upper = DropZonePictures::named(upperName);
    const QImage lower = DropZonePictures::named(lowerName);
    drawMark(g, upper, limit, W * 0.5, upperHalfTop(H, markSize(upper, limit).height()));
    drawMark(g, lower, limit, W * 0.5, lowerHalfTop(H, markSize(lower, limit).height()));
}

void drawWord(QPainter& g, const QString& word, bool emphasised, double X, double Y, double w, double h,
              double rowShare, int pictureWidth)
{
    QFont font = g.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround((emphasised ? 14 : 13) * ModuleImage::Retina))));
    font.setBold(emphasised);
    g.setFont(font);
    const QFontMetrics metrics(font);
    const double sw = metrics.horizontalAdvance(word);
    const double sh = metrics.boundingRect(QRect(0, 0, pictureWidth, 100000), Qt::TextWordWrap, word).height();
    const double a = metrics.ascent();
    g.drawText(static_cast<int>((w - sw) / 2 + X), static_cast<int>((h - sh) * rowShare + a + Y), word);
}

// The gutter in output pixels; an odd width puts it on a half pixel.
double gutterOf(const Spread& spread)
{
    if (!spread.vqp)
        throw NilObjectException(QStringLiteral("A spread with groups has no album"));
    return spread.vqp->Width() / 2.0;
}

const ZeelGroup& checked(const ZeelGroupPtr& group)
{
    if (!group)
        throw NilObjectException(QStringLiteral("A spread's group is missing"));
    return *group;
}

} // namespace

bool SpreadRender::shouldDrawLeftTarget(const Spread& spread)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (gutterOf(spread) > checked(group).left)
            return false;
    }
    return true;
}

bool SpreadRender::shouldDrawRightTarget(const Spread& spread)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        const ZeelGroup& g = checked(group);
        if (g.width() + g.left > gutterOf(spread))
            return false;
    }
    return true;
}

void SpreadRender::drawDropZoneMarks(const Spread& spread, QPainter& g)
{
    const bool left = shouldDrawLeftTarget(spread);
    const bool right = shouldDrawRightTarget(spread);
    if (!left && !right)
        return;
    const double W = spread.spreadRTWidth;
    const double H = spread.spreadRTHeight;
    const int limit = static_cast<int>(W * 0.16666666666666666);
    const QString& zone = spread.dropZone;
    if (sameZone(zone, "west coast") || sameZone(zone, "east coast")) {
        if (sameZone(zone, "west coast") ? !left : !right)
            return;
        const QImage mark = DropZonePictures::named(QStringLiteral("dropzoneindicator"));
        const double centreX = sameZone(zone, "west coast") ? W * 0.25 : W * 0.75;
        drawMark(g, mark, limit, centreX, middleTop(H, markSize(mark, limit).height()));
    } else if (sameZone(zone, "north prairies") && left && right) {
        drawSpineMarks(g, limit, W, H, QStringLiteral("dropzonenewsplithover"), QStringLiteral("dropzonenewspread"));
    } else if (sameZone(zone, "prairies") && left && right) {
        // The hovered lower mark is drawn first, as in the upper case.
        const QImage lower = DropZonePictures::named(QStringLiteral("dropzonenewspreadhover"));
        const QImage upper = DropZonePictures::named(QStringLiteral("dropzonenewsplit"));
        drawMark(g, lower, limit, W * 0.5, lowerHalfTop(H, markSize(lower, limit).height()));
        drawMark(g, upper, limit, W * 0.5, upperHalfTop(H, markSize(upper, limit).height()));
    }
}

bool SpreadRender::drawReplaceAddCaptions(const ZeelGroup& group, QPainter& g, int pictureWidth)
{
    if (!group.baseLayer)
        return true;
    const double GL = group.runTimeLeft();
    const double GT = group.runTimeTop();
    const QColor darkening = Color{0, 0, 0, 102}.toQColor();
    const QColor white = Color{255, 255, 255, 51}.toQColor();
    for (const LayerPtr& item : group.baseLayer->sublayers) {
        if (!EditorLink::canvasExists())
            return false;
        const int mx = static_cast<int>(EditorLink::getSpreadMouseX() - GL);
        const int my = static_cast<int>(EditorLink::getSpreadMouseY() - GT);
        if (!item || !item->withinMyBoundsSimple(mx, my))
            continue;
        const double X = item->left + GL;
        const double Y = item->top + GT;
        const double w = item->Width;
        const double h = item->Height;
        const double mid = item->top + h / 2;

        g.fillRect(static_cast<int>(X), static_cast<int>(Y), static_cast<int>(w), static_cast<int>(h), darkening);
        MarkDrawing::outline(g, static_cast<int>(X + 1), static_cast<int>(Y + 1), static_cast<int>(w - 2),
                             static_cast<int>(h - 2), 1, white);
        g.setPen(white);
        drawWord(g, QStringLiteral("REPLACE"), mid > my, X, Y, w, h, 0.25, pictureWidth);
        drawWord(g, QStringLiteral("ADD"), my > mid, X, Y, w, h, 0.75, pictureWidth);
        const int d = static_cast<int>(w / 5);
        const int x1 = static_cast<int>(X + d);
        const int y1 = static_cast<int>(h / 2 + Y);
        MarkDrawing::straightLine(g, x1, y1, static_cast<int>(w + x1 - 2 * d), y1, 1, 1, white);
    }
    return true;
}
