// The group's rendering: background, every item scaled into its frame with
// sharpening, rounded corners, inside stroke and transparency; and the
// group's picture at a given size.
#include "model/ZeelGroup.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/SideBySide.h"
#include "model/FrameWatch.h"
#include "model/GroupFramePainting.h"
#include "model/CollageLayout.h"
#include "model/GroupHooks.h"
#include "model/GroupLayoutBridge.h"
#include "model/PictureOps.h"

#include <QPainter>
#include <cmath>

namespace {

LayerList keepingUnplaced(const LayerList& placed, const LayerList& before)
{
    LayerList result = placed;
    for (const LayerPtr& item : before)
        if (!result.contains(item))
            result.append(item);
    return result;
}

int wholePixels(double x)
{
    return static_cast<int>(std::lround(x));
}

// The item's crop is refitted to its frame when their shapes differ by more
// than 2 % and by more than 5 pixels along a side.
bool cropMisfitsFrame(const Layer& item)
{
    if (!(item.pictureCropWidth > 0) || !(item.pictureCropHeight > 0))
        return false;
    const double frameRatio = item.Width / item.Height;
    const double cropRatio = item.pictureCropWidth / item.pictureCropHeight;
    if (!(std::abs(frameRatio - cropRatio) > 0.02 * frameRatio))
        return false;
    return std::abs(item.Height - item.Width / cropRatio) > 5
        || std::abs(item.Width - item.Height * cropRatio) > 5;
}

} // namespace

QImage ZeelGroup::generateOutput(const QString& layout)
{
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return QImage();

    const LayerList before = baseLayer->sublayers;
    if (const auto laidOut = OneToRuleThemAll(before, layout))
        baseLayer->sublayers = keepingUnplaced(*laidOut, before);
    t->height = 0;

    double totalHeight = baseLayer->getTotalHeight(t.get());
    double totalWidth = baseLayer->getTotalWidth(t.get());
    if (totalHeight <= 0)
        totalHeight = 1;
    if (totalWidth <= 0)
        totalWidth = 1;
    baseLayer->Height = totalHeight;
    baseLayer->Width = totalWidth;

    QString failure;
    // The base layer holds the only reference to the background, so drawing
    // into it later does not copy its pixels.
    baseLayer->setP(GroupFramePainting::background(
        std::max(1, wholePixels(totalWidth)), std::max(1, wholePixels(totalHeight)),
        t->borderColor.toQColor(), t->marginTransparency, t->patternPicturePath, &failure));
    if (baseLayer->origPicture().isNull()) {
        // Never pass a failed group off as a picture: the caller (and, in an
        // output run, the run's warnings) learn of it.
        MessageSink::show(failure.isEmpty() ? GroupFramePainting::memoryLimitMessage() : failure);
        return QImage();
    }
    return drawlayers(baseLayer, t.get());
}

namespace {
// Frames made at the same time. Each scales its picture on one core before
// its colour transform and unsharp mask run in bands on every core, so the
// frames of a spread (six in a full collage) start together and keep the
// cores busy from the first; each holds its frame and the sharpening's
// working copies, and the finished frames are held until drawn anyway.
constexpr int kFramesAtOnce = 6;

// One item's frame, made apart from the others' (see drawlayers).
struct FrameWork {
    Layer* item = nullptr;
    QImage source;
    int width = 0;
    int height = 0;
    QPoint at;
    QImage frame;
};

// The item's frame: its picture scaled in, its colours converted, sharpened,
// its corners rounded and its inside stroke drawn. An opaque picture gives an
// opaque frame (Format_RGB32), so no step carries an alpha channel it does
// not need until the corners or the stroke ask for one; the same pixels as
// the transparent form. Touches no state but the work's own (the style is
// only read): frames of one group are made side by side.
void drawFramePixels(FrameWork& work, const Template& style)
{
    const Layer& item = *work.item;
    const bool opaque = !work.source.hasAlphaChannel();
    work.frame = PictureOps::newFramePicture(work.width, work.height, opaque);
    if (work.frame.isNull())
        return;
    PictureOps::drawPictureBetter(work.frame, work.source, 0, 0, work.width, work.height, 0, 0,
                                  work.source.width(), work.source.height());
    // A print picture left in its photo's colours is converted at frame size:
    // far fewer pixels than the photo it was cut from.
    if (!item.pendingColourProfile.isEmpty())
        work.frame = GroupHooks::convertColour(work.frame, item.pendingColourProfile, item.pendingColourTarget);
    if (item.shouldSharpen)
        work.frame = GroupHooks::sharpen(work.frame);
    GroupFramePainting::roundCorners(work.frame, style.roundedCorner);
    GroupFramePainting::insideStroke(work.frame, style.insideStrokeWidth, style.strokeColor.toQColor());
}
} // namespace

QImage ZeelGroup::drawlayers(const LayerPtr& base, Template* templ)
{
    if (!templ)
        return QImage();
    // The items' pictures are taken one after another (that may load, refit a
    // crop or tell the user something); their frames are then made side by
    // side and drawn onto the group in the items' order, so the group's
    // pixels do not depend on how many threads made them.
    QList<FrameWork> frames;
    for (const LayerPtr& item : base->sublayers) {
        if (!item)
            throw NilObjectException(QStringLiteral("drawing a missing item"));
        if (item->Width < 1)
            item->Width = 1;
        if (item->Height < 1)
            item->Height = 1;

        FrameWork work;
        work.item = item.get();
        if (item->warning.contains(QLatin1String("FILE MISSING"), Qt::CaseInsensitive)) {
            work.source = GroupFramePainting::missingFilePlaceholder(item->pictureCropWidth, item->pictureCropHeight);
        } else {
            item->p();
            if (cropMisfitsFrame(*item))
                item->setCropToLayer();
            work.source = item->p();
        }
        work.width = wholePixels(item->Width);
        work.height = wholePixels(item->Height);
        work.at = QPoint(static_cast<int>(std::trunc(item->left)), static_cast<int>(std::trunc(item->top)));
        frames.append(work);
    }
    SideBySide::forEach(
        int(frames.size()),
        [&](int i) {
            drawFramePixels(frames[i], *templ);
            // The frame holds what it needs of the picture.
            frames[i].source = QImage();
        },
        kFramesAtOnce);
    if (FrameWatch* watch = FrameWatch::current())
        watch->framesMade(*this);

    QImage group = base->origPicture();
    // The base layer's copy is let go while drawing so the pixels are not
    // copied on the first stroke.
    base->setP(QImage());
    {
        QPainter painter(&group);
        for (FrameWork& work : frames) {
            if (work.frame.isNull()) {
                MessageSink::show(GroupFramePainting::sizeLimitMessage());
                continue;
            }
            const double opacity = 1.0 - templ->overallTransparency / 100.0;
            // Qt blends an opaque picture at part opacity with rounding of its
            // own; in the premultiplied form it blends as every frame did.
            if (opacity < 1.0 && !work.frame.hasAlphaChannel())
                work.frame.convertTo(QImage::Format_ARGB32_Premultiplied);
            painter.setOpacity(opacity);
            painter.drawImage(work.at, work.frame);
            // Each frame goes as soon as it is on the group.
            work.frame = QImage();
        }
    }
    base->setP(group);
    return group;
}

QImage ZeelGroup::drawNewStroke(QImage frame, Template* templ)
{
    GroupFramePainting::insideStroke(frame, templ->insideStrokeWidth, templ->strokeColor.toQColor());
    return frame;
}

namespace {
// The group's style scaled to a picture w pixels wide and h high, put into
// its template for one layout or drawing; the full-size style is put back
// when the object goes.
class ScaledStyle {
public:
    ScaledStyle(ZeelGroup& group, qint64 w, qint64 h) : m_group(group)
    {
        Template& t = *group.t;
        const double fullWidth = group.width();
        // A group without width scales to nothing (each element it has then
        // gets its one-pixel minimum).
        auto scaled = [&](double value) { return fullWidth > 0 ? double(w) * value / fullWidth : 0.0; };
        t.borderColor = group.marginColor;
        t.setMarginWidth(scaled(group.margin));
        t.borderWidth = scaled(group.border);
        t.roundedCorner = scaled(group.roundedCorner);
        t.strokeWidth = scaled(group.strokewidth);
        t.insideStrokeWidth = scaled(double(group.insideStrokeWidth));
        t.strokeColor = group.strokeColor;
        t.marginTransparency = group.transparentMargin;
        t.overallTransparency = group.overallTransparency;
        t.height = double(h);
        t.maxWidth = double(w);

        if (group.drawMaxVert())
            group.setDrawMaxVert(false);

        if (t.marginWidth() <= 1 && group.margin > 0)
            t.setMarginWidth(1);
        if (t.borderWidth <= 1 && group.border > 0)
            t.borderWidth = 1;
        if (t.strokeWidth <= 1 && group.strokewidth > 0)
            t.strokeWidth = 1;
        if (t.insideStrokeWidth <= 1 && group.insideStrokeWidth > 0)
            t.insideStrokeWidth = 1;
        if (t.roundedCorner <= 1 && group.roundedCorner > 0)
            t.roundedCorner = 1;
    }
    ~ScaledStyle()
    {
        Template& style = *m_group.t;
        style.setMarginWidth(m_group.margin);
        style.borderWidth = m_group.border;
        style.roundedCorner = m_group.roundedCorner;
        style.strokeWidth = m_group.strokewidth;
        style.insideStrokeWidth = double(m_group.insideStrokeWidth);
    }
    ScaledStyle(const ScaledStyle&) = delete;
    ScaledStyle& operator=(const ScaledStyle&) = delete;

private:
    ZeelGroup& m_group;
};
} // namespace

QImage ZeelGroup::DrawPreviewPictureFrame(qint64 w, qint64 h, bool fresh)
{
    if (!previewPictureFrame.isNull() && !fresh)
        return previewPictureFrame;
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return QImage();
    // Before the style is scaled: bringing pictures back may lay the group
    // out at its own size, and the layout reads the pictures too.
    if (FrameWatch* watch = FrameWatch::current())
        watch->picturesNeeded(*this);

    const ScaledStyle style(*this, w, h);
    QImage picture;
    try {
        picture = generateOutput(LayoutCode);
    } catch (const NilObjectException&) {
        return QImage();
    }
    if (picture.isNull())
        return QImage();

    setRunTimeWidth(picture.width());
    setRunTimeHeight(picture.height());
    // The picture is the cache: it shares its pixels with the base layer's
    // picture until either is drawn into again.
    previewPictureFrame = picture;
    setRunTimeScale(1);
    return previewPictureFrame;
}

bool ZeelGroup::layOutAt(qint64 w, qint64 h)
{
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return false;
    const ScaledStyle style(*this, w, h);
    try {
        const LayerList before = baseLayer->sublayers;
        if (const auto laidOut = OneToRuleThemAll(before, LayoutCode))
            baseLayer->sublayers = keepingUnplaced(*laidOut, before);
    } catch (const NilObjectException&) {
        return false;
    }
    t->height = 0;
    return true;
}

QHash<const Layer*, QSizeF> ZeelGroup::printCells(qint64 w, qint64 h)
{
    QHash<const Layer*, QSizeF> cells;
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return cells;
    const ScaledStyle style(*this, w, h);
    try {
        const LayerList items = baseLayer->sublayers;
        GroupLayoutBridge bridge(items, items, t.get(), false);
        // A cut picture has its crop's shape; the crop's own pixels stand in.
        for (int index : bridge.layerIndices()) {
            CollageItem& item = bridge.items[std::size_t(index)];
            item.hasPicture = item.cropWidth > 0 && item.cropHeight > 0 && std::isfinite(item.cropWidth)
                              && std::isfinite(item.cropHeight);
            item.pictureWidth = item.hasPicture ? std::round(item.cropWidth) : 0;
            item.pictureHeight = item.hasPicture ? std::round(item.cropHeight) : 0;
        }
        CollageLayout engine(bridge.items, bridge.groupOrder, bridge.style, drawMaxVert(), shouldSetDimensions);
        const auto placed = engine.run(bridge.layerIndices(), LayoutCode);
        t->height = 0;
        if (!placed)
            return cells;
        const LayerList placedLayers = bridge.layersAt(*placed);
        for (qsizetype i = 0; i < placedLayers.size(); ++i) {
            const CollageItem& item = bridge.items[std::size_t((*placed)[std::size_t(i)])];
            cells.insert(placedLayers.at(i).get(), QSizeF(item.width, item.height));
        }
    } catch (const NilObjectException&) {
        cells.clear();
    }
    return cells;
}
