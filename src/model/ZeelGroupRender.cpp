// The group's rendering: background, every item scaled into its frame with
// sharpening, rounded corners, inside stroke and transparency; and the
// group's picture at a given size.
#include "model/GroupDrawnPart.h"
#include "model/ZeelGroup.h"

#include "app/Answers.h"
#include "app/FormatConversion.h"
#include "app/GuiGiveWay.h"
#include "app/BandedDrawing.h"
#include "app/Exceptions.h"
#include "app/MemoryShort.h"
#include "app/SideBySide.h"
#include "app/WholeNumbers.h"
#include "model/FrameWatch.h"
#include "model/GroupCells.h"
#include "model/GroupFramePainting.h"
#include "model/CollageLayout.h"
#include "model/GroupHooks.h"
#include "model/GroupLayoutBridge.h"
#include "model/PictureOps.h"
#include "prefs/WorkerSettings.h"

#include <QPainter>
#include <QRegion>
#include <QSet>
#include <algorithm>
#include <limits>
#include <new>
#include <cstring>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A frame's size and place from its group's file may be of any size.
int wholePixels(double x)
{
    return truncatedInteger<int>(std::round(x));
}

} // namespace

bool GroupCells::shapeMisfitsFrame(QSizeF crop, QSizeF frame)
{
    if (!(crop.width() > 0) || !(crop.height() > 0))
        return false;
    const double frameRatio = frame.width() / frame.height();
    const double cropRatio = crop.width() / crop.height();
    if (!(std::abs(frameRatio - cropRatio) > 0.02 * frameRatio))
        return false;
    return std::abs(frame.height() - frame.width() / cropRatio) > 5
        || std::abs(frame.width() - frame.height() * cropRatio) > 5;
}

namespace {
using GroupCells::cellsFromCrops;
using GroupCells::misfitsAmong;
using GroupCells::shapeMisfitsFrame;

// The item's crop is shown refitted to `frame` when their shapes differ so.
// The crop's shape is what the crop of record stands for, as the layout
// takes it: the same whichever size of the photo is held.
bool cropMisfitsFrame(Layer& item, QSizeF frame)
{
    return shapeMisfitsFrame(item.cropShape(), frame);
}

// The frames the group's items get laid out at its own width, for a drawing
// w x h: at its own height where the drawing keeps the group's proportions
// (to the whole pixels it is drawn in, as every canvas and print draws it),
// else at the height the drawing's proportions give. None without a width.
QHash<const Layer*, QSizeF> framesAtOwnSize(ZeelGroup& group, qint64 w, qint64 h)
{
    if (!(group.width() > 0) || w < 1)
        return {};
    const double inProportion = group.height() * double(w) / group.width();
    const double height =
        std::abs(double(h) - inProportion) < 1 ? group.height() : double(h) * group.width() / double(w);
    return cellsFromCrops(group, double(std::lround(group.width())), double(std::lround(height)), {});
}

} // namespace

namespace {
// Frames are made at the same time, as many as there are cores and as the
// memory budget's share for work side by side holds (SideBySide): each
// scales its picture on one core before its colour transform and unsharp
// mask run in bands on the cores left, so the frames of a spread start
// together and keep the cores busy from the first. Each holds its frame while
// it is made (it is converted and sharpened in its own pixels; the
// sharpening's working memory is counted by its bands); the finished frames
// are held until drawn anyway.
constexpr qsizetype kFrameCopies = 1;
// Below this many frame pixels in all (a thumbnail of a design, say) handing
// frames to other threads costs more than drawing them on this one.
constexpr qint64 kSmallFramesPixels = 256 * 256;

// One item's frame, made apart from the others' (see drawFrames), with what
// it needs of the item taken beforehand: an output run lets the item's
// pictures go (and with them its colours left for later) before the frames
// are made.
struct FrameWork {
    Layer* item = nullptr;
    bool missingFile = false;
    // The size of a missing photo's picture, drawn straight into its frame:
    // a group of many missing photos never holds one picture for each.
    QSize missingPicture;
    PhotoFault missingFault = PhotoFault::Missing;
    QImage source;
    QByteArray colourProfile;
    QString colourTarget;
    bool sharpen = false;
    int width = 0;
    int height = 0;
    QPoint at;
    // A colour box's one pixel (Layer::plainFill): its frame is filled with
    // it, nothing scaled; with `inPlace` not even a frame is made, the
    // group's picture gets the rectangle filled.
    std::optional<QRgb> fill;
    bool inPlace = false;
    // Outside the part of the group drawn (GroupDrawnPart): not drawn.
    bool skipped = false;
    QImage frame;
};

// The item's frame: its picture scaled in, its colours converted, sharpened,
// its corners rounded and its inside stroke drawn. An opaque picture gives an
// opaque frame (Format_RGB32), so no step carries an alpha channel it does
// not need until the corners or the stroke ask for one; the same pixels as
// the transparent form. Touches no state but the work's own (the style is
// only read): frames of one group are made side by side.
void drawFramePixels(FrameWork& work, const Template& style, const GroupHooks::Sharpener& sharpener)
{
    if (work.inPlace) {
        work.source = QImage();
        return;
    }
    // A missing photo's picture has an alpha channel, as has the transparent
    // pixel its p() gives when no such picture can be made.
    const bool opaque = !work.missingFile && !work.source.hasAlphaChannel();
    work.frame = PictureOps::newFramePicture(work.width, work.height, opaque);
    if (work.frame.isNull())
        return;
    if (work.missingFile) {
        // Its picture scaled in, drawn without making that picture: the
        // transparent pixel in its place would leave the frame as it is.
        GroupFramePainting::drawMissingFilePlaceholder(work.frame, QRectF(0, 0, work.width, work.height),
                                                       work.missingPicture, work.missingFault);
    } else if (work.fill) {
        // The same pixels as scaling the box's one-colour picture in.
        work.frame.fill(*work.fill);
    } else {
        // Scaled in bands of rows on the cores the other frames leave: a
        // spread of one or two photos has one or two frames to share out.
        BandedDrawing::drawScaled(work.frame, work.source, QRectF(0, 0, work.width, work.height),
                                  QRectF(work.source.rect()));
    }
    // The frame holds what it needs of the picture: in an output run this
    // was the picture's last holder, and its memory goes now.
    work.source = QImage();
    // A print picture left in its photo's colours is converted at frame size:
    // far fewer pixels than the photo it was cut from.
    if (!work.colourProfile.isEmpty())
        work.frame = GroupHooks::convertColour(std::move(work.frame), work.colourProfile, work.colourTarget);
    if (work.sharpen)
        work.frame = GroupHooks::sharpenWith(sharpener, std::move(work.frame));
    GroupFramePainting::roundCorners(work.frame, style.roundedCorner);
    GroupFramePainting::insideStroke(work.frame, style.insideStrokeWidth, style.strokeColor.toQColor());
}

// The items' pictures, taken one after another (that may load or tell the
// user something), with the frames they go into. A crop is judged, and shown
// refitted, against its frame in `refitFrames` where that holds one, else
// against the frame it is drawn in; the crop of record is not changed.
// One item's frame as takeFrames takes it.
FrameWork takeFrame(const LayerPtr& item, const QHash<const Layer*, QSizeF>& refitFrames)
{
    if (item->Width < 1)
        item->Width = 1;
    if (item->Height < 1)
        item->Height = 1;

    FrameWork work;
    work.item = item.get();
    const auto placeFrame = [&work, &item] {
        work.width = wholePixels(item->Width);
        work.height = wholePixels(item->Height);
        work.at = QPoint(truncatedInteger<int>(item->left), truncatedInteger<int>(item->top));
    };
    if (GroupDrawnPart::current()) {
        // Outside the part of the group drawn: nothing of it is read.
        placeFrame();
        if (!GroupDrawnPart::draws(work.at, QSize(work.width, work.height))) {
            work.skipped = true;
            return work;
        }
        if (FrameWatch* watch = FrameWatch::current())
            watch->photoWanted(*item);
    }
    work.missingFile = item->warning.contains(QLatin1String("FILE MISSING"), Qt::CaseInsensitive);
    if (work.missingFile) {
        // The layer's one missing-file picture, in its cell's shape.
        work.missingPicture = item->missingPictureSize();
        work.missingFault = item->photoFault();
    } else {
        item->p();
        const QSizeF frame = refitFrames.value(item.get(), QSizeF(item->Width, item->Height));
        const bool misfits = cropMisfitsFrame(*item, frame);
        // A print lets each photo go once it is cut: the refit is cut
        // from the photo all the same, as the editor cuts it from the
        // photo it shows, where the run can give it back; a cut made at
        // this very refit (showRefitsForPrint) is that cut already.
        const bool photoAgain = misfits && item->mpRestore && !item->holdsCutFittedTo(frame);
        item->showJudgedAgainst(frame, misfits);
        if (photoAgain)
            if (FrameWatch* watch = FrameWatch::current())
                watch->photoNeeded(*item);
        work.source = item->p();
        work.fill = item->plainFill();
    }
    work.colourProfile = item->pendingColourProfile;
    work.colourTarget = item->pendingColourTarget;
    work.sharpen = item->shouldSharpen;
    // Placed once its picture is taken, as the whole group is drawn.
    placeFrame();
    return work;
}

QList<FrameWork> takeFrames(const Layer& base, const QHash<const Layer*, QSizeF>& refitFrames)
{
    QList<FrameWork> frames;
    frames.reserve(base.sublayers.size());
    for (const LayerPtr& item : base.sublayers) {
        if (!item)
            throw NilObjectException(QStringLiteral("drawing a missing item"));
        frames.append(takeFrame(item, refitFrames));
    }
    return frames;
}

// Everything drawing the group from `frames` onto a background of `size`
// reads: each frame's picture (by its origin, see Layer::originOf), size and
// place; the style's background, corners, inside stroke and transparency.
// Empty when the drawing also depends on more than that: colours converted
// or frames sharpened (an output run's), or a run watching its frames.
QByteArray drawingKey(const QList<FrameWork>& frames, QSize size, const Template& style)
{
    if (FrameWatch::current() || GroupDrawnPart::current())
        return QByteArray();
    // Each value's bytes one after another (no padding comes in), written
    // into a key sized once: the designs grid asks for dozens of keys a press.
    constexpr qsizetype kHead = 2 * sizeof(int) + 2 * sizeof(quint64) + sizeof(bool) + 3 * sizeof(double)
                                + sizeof(qint64);
    constexpr qsizetype kFrame = sizeof(quint8) + 2 * sizeof(double) + sizeof(qint64) + 8 * sizeof(int);
    const qsizetype pathBytes = style.patternPicturePath.size() * qsizetype(sizeof(char16_t));
    QByteArray key(kHead + kFrame * frames.size() + pathBytes, Qt::Uninitialized);
    char* at = key.data();
    const auto put = [&at](auto value) {
        std::memcpy(at, &value, sizeof value);
        at += sizeof value;
    };
    put(size.width());
    put(size.height());
    put(quint64(style.borderColor.toQColor().rgba64()));
    put(style.marginTransparency);
    put(style.roundedCorner);
    put(style.insideStrokeWidth);
    put(quint64(style.strokeColor.toQColor().rgba64()));
    put(style.overallTransparency);
    put(qint64(frames.size()));
    for (const FrameWork& work : frames) {
        const Layer& item = *work.item;
        if (item.shouldSharpen || !item.pendingColourProfile.isEmpty())
            return QByteArray();
        // The missing file's placeholder is drawn from the crop's size alone.
        const bool missing = work.missingFile;
        const Layer::PictureOrigin origin = missing ? Layer::PictureOrigin{} : item.originOf(work.source);
        // Its cause too: the picture carries its words.
        put(quint8(missing ? 1 + int(item.photoFault()) : 0));
        put(missing ? item.pictureCropWidth : 0.0);
        put(missing ? item.pictureCropHeight : 0.0);
        put(origin.key);
        for (int value : {origin.part.x(), origin.part.y(), origin.part.width(), origin.part.height(), work.width,
                          work.height, work.at.x(), work.at.y()})
            put(value);
    }
    // The pattern's path last: its length is the only variable part.
    Q_ASSERT(at + pathBytes == key.data() + key.size());
    std::memcpy(at, style.patternPicturePath.utf16(), size_t(pathBytes));
    return key;
}

// A frame's place in a picture that begins at `origin` of the group's whole
// picture (origin 0 but for a group drawn in part), held within the ints a
// file's values may reach.
QPoint shiftedBack(QPoint at, QPoint origin)
{
    const auto shifted = [](int value, int by) {
        return int(std::clamp<qint64>(qint64(value) - by, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    };
    return QPoint(shifted(at.x(), origin.x()), shifted(at.y(), origin.y()));
}

// An opaque fill that nothing changes afterwards is the rectangle filled on
// the group's picture: the same pixels as its frame drawn there, without the
// frame.
bool fillsInPlace(const FrameWork& work, const Template& style, double opacity)
{
    return work.fill && qAlpha(*work.fill) == 255 && opacity == 1.0 && style.roundedCorner <= 0
           && style.insideStrokeWidth <= 0 && !work.sharpen && work.colourProfile.isEmpty();
}

// The made frame as it goes onto the group's picture; none when it could not
// be made.
std::optional<BandedDrawing::Placed> placedFrame(FrameWork& work, QPoint origin, double opacity)
{
    if (work.inPlace)
        return BandedDrawing::Placed{shiftedBack(work.at, origin), QImage(), QSize(work.width, work.height),
                                     *work.fill};
    if (work.frame.isNull())
        return std::nullopt;
    // Qt blends an opaque picture at part opacity with rounding of its
    // own; in the premultiplied form it blends as every frame did.
    if (opacity < 1.0 && !work.frame.hasAlphaChannel())
        FormatConversion::convert(work.frame, QImage::Format_ARGB32_Premultiplied);
    return BandedDrawing::Placed{shiftedBack(work.at, origin), std::move(work.frame), QSize(), 0};
}

// Makes the frames of the works taken, side by side when large.
void makeFrames(const Template& style, QList<FrameWork>& frames)
{
    // The frames are made on other threads too: they sharpen as this
    // thread's rendering does.
    const GroupHooks::Sharpener sharpener = GroupHooks::currentSharpener();
    // And convert with its settings (the working profile).
    const PreferenceValues settings = WorkerSettings::now();
    const auto drawFrame = [&](int i) {
        const WorkerSettings::StandIn asHere(settings);
        drawFramePixels(frames[i], style, sharpener);
    };
    const double opacity = 1.0 - style.overallTransparency / 100.0;
    qint64 framePixels = 0;
    qint64 largestHeld = 0; // pixels
    // The frames handed out side by side; the small frames of missing photos
    // are made here (a sign drawn at a thumbnail's size costs less than
    // handing it over, and takes no sheet on every core).
    std::vector<int> sideBySide;
    sideBySide.reserve(std::size_t(frames.size()));
    for (int i = 0; i < int(frames.size()); ++i) {
        GuiGiveWay::now();
        FrameWork& work = frames[i];
        if (work.skipped)
            continue;
        // An opaque fill that nothing changes afterwards is the rectangle
        // filled on the group's picture: the same pixels as its frame drawn
        // there, without the frame.
        work.inPlace = fillsInPlace(work, style, opacity);
        if (work.inPlace) {
            drawFrame(i);
            continue;
        }
        const qint64 pixels = qint64(std::max(work.width, 0)) * std::max(work.height, 0);
        if (work.missingFile && pixels < kSmallFramesPixels) {
            drawFrame(i);
            continue;
        }
        sideBySide.push_back(i);
        framePixels += pixels;
        // A missing photo's frame also holds its picture while it is made.
        const qint64 picture =
            work.missingFile ? qint64(work.missingPicture.width()) * work.missingPicture.height() : 0;
        largestHeld = std::max(largestHeld, pixels * kFrameCopies + picture);
    }
    const auto drawShared = [&](int k) { drawFrame(sideBySide[std::size_t(k)]); };
    if (framePixels < kSmallFramesPixels) {
        for (int k = 0; k < int(sideBySide.size()); ++k) {
            GuiGiveWay::now();
            drawShared(k);
        }
    } else {
        SideBySide::forEach(int(sideBySide.size()), drawShared, largestHeld * 4);
    }
}

// Makes the frames (side by side when large) and draws them onto the base
// layer's picture in the items' order, so the group's pixels do not depend on
// how many threads made them. `everyFrame` is cleared when a frame could not
// be made.
QImage drawFrames(ZeelGroup& group, Layer& base, const Template& style, QList<FrameWork>& frames, bool& everyFrame,
                  QPoint origin)
{
    everyFrame = true;
    makeFrames(style, frames);
    if (FrameWatch* watch = FrameWatch::current())
        watch->framesMade(group);
    const double opacity = 1.0 - style.overallTransparency / 100.0;

    QImage picture = base.origPicture();
    // The base layer's copy is let go while drawing so the pixels are not
    // copied on the first stroke.
    base.setP(QImage());
    QList<BandedDrawing::Placed> placed;
    placed.reserve(frames.size());
    for (FrameWork& work : frames) {
        GuiGiveWay::now();
        if (work.skipped)
            continue;
        std::optional<BandedDrawing::Placed> frame = placedFrame(work, origin, opacity);
        if (!frame) {
            MessageSink::show(GroupFramePainting::sizeLimitMessage());
            everyFrame = false;
            continue;
        }
        placed.append(std::move(*frame));
    }
    // In the items' order, in bands of rows on every core.
    BandedDrawing::draw(picture, placed, opacity);
    base.setP(picture);
    return picture;
}

} // namespace

QImage ZeelGroup::generateOutput(const QString& layout)
{
    return drawLaidOut(layout, {});
}

QImage ZeelGroup::drawLaidOut(const QString& layout, const QHash<const Layer*, QSizeF>& refitFrames)
{
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return QImage();
    // The layout and the frames look for each missing photo's file once.
    const Layer::FrameReadsOnce lookOnce;

    const LayerList before = baseLayer->sublayers;
    if (const auto laidOut = OneToRuleThemAll(before, layout))
        baseLayer->sublayers = GroupLayoutBridge::keepingUnplaced(*laidOut, before);
    t->height = 0;

    double totalHeight = baseLayer->getTotalHeight(t.get());
    double totalWidth = baseLayer->getTotalWidth(t.get());
    if (totalHeight <= 0)
        totalHeight = 1;
    if (totalWidth <= 0)
        totalWidth = 1;
    baseLayer->Height = totalHeight;
    baseLayer->Width = totalWidth;
    const QSize size(std::max(1, wholePixels(totalWidth)), std::max(1, wholePixels(totalHeight)));

    QList<FrameWork> frames = takeFrames(*baseLayer, refitFrames);
    if (FrameWatch* watch = FrameWatch::current())
        watch->picturesTaken(*this);
    // A group laid out as it was drawn last, from the same pictures, is the
    // same picture: the one it holds is taken again instead of drawn (the
    // canvas is redrawn after an undo state is recorded with nothing changed).
    const QByteArray key = drawingKey(frames, size, *t);
    if (const QImage kept = drawnAsBefore(key); !kept.isNull())
        return kept;

    // Drawn in part: the picture holds that part alone, everything in it
    // where the whole picture has it.
    QRect drawn(QPoint(), size);
    if (const std::optional<QRect> part = GroupDrawnPart::current()) {
        drawn &= *part;
        if (drawn.isEmpty())
            drawn = QRect(0, 0, 1, 1);
        GroupDrawnPart::tellDrawn({drawn, size});
    }
    QString failure;
    // The base layer holds the only reference to the background, so drawing
    // into it later does not copy its pixels.
    baseLayer->setP(GroupFramePainting::background(drawn.width(), drawn.height(), t->borderColor.toQColor(),
                                                   t->marginTransparency, t->patternPicturePath, &failure,
                                                   drawn.topLeft()));
    if (baseLayer->origPicture().isNull()) {
        const bool noMemory = failure.isEmpty() || failure == GroupFramePainting::memoryLimitMessage();
        // A command whose result is to be shown whole (a Redo) is undone
        // whole and tells its own failure, this one with it.
        if (noMemory && MemoryShort::Thrown::active())
            throw std::bad_alloc();
        // Never pass a failed group off as a picture: the caller (and, in an
        // output run, the run's warnings) learn of it.
        MessageSink::show(noMemory ? GroupFramePainting::memoryLimitMessage() : failure);
        return QImage();
    }
    bool everyFrame = true;
    const QImage picture = drawFrames(*this, *baseLayer, *t, frames, everyFrame, drawn.topLeft());
    rememberDrawing(everyFrame ? key : QByteArray(), picture);
    return picture;
}

void ZeelGroup::forgetDrawing()
{
    rememberDrawing(QByteArray(), QImage());
}

QImage ZeelGroup::drawnAsBefore(const QByteArray& key) const
{
    if (key.isEmpty() || key != m_drawnKey || !baseLayer)
        return QImage();
    // Drawn over since (a picture changed in place has a new cache key)?
    const QImage held = baseLayer->origPicture();
    return !held.isNull() && held.cacheKey() == m_drawnPictureKey ? held : QImage();
}

void ZeelGroup::rememberDrawing(const QByteArray& key, const QImage& picture)
{
    m_drawnKey = key;
    m_drawnPictureKey = picture.cacheKey();
}

QImage ZeelGroup::drawNewStroke(QImage frame, Template* templ)
{
    GroupFramePainting::insideStroke(frame, templ->insideStrokeWidth, templ->strokeColor.toQColor());
    return frame;
}

namespace {
// The group's style scaled to a picture w pixels wide and h high, put into
// its template for one layout or drawing; the full-size style is put back
// when the object goes, and so are the width and the height the drawing laid
// out to: a command's layout at the group's own size, whenever it comes after
// a drawing, never fits its items to the canvas's height.
class ScaledStyle {
public:
    ScaledStyle(ZeelGroup& group, double w, double h)
        : m_group(group), m_maxWidth(group.t->maxWidth), m_height(group.t->height)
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
        style.maxWidth = m_maxWidth;
        style.height = m_height;
    }
    ScaledStyle(const ScaledStyle&) = delete;
    ScaledStyle& operator=(const ScaledStyle&) = delete;

private:
    ZeelGroup& m_group;
    const double m_maxWidth;
    const double m_height;
};
} // namespace

QImage ZeelGroup::DrawPreviewPictureFrame(qint64 w, qint64 h, bool fresh)
{
    if (!previewPictureFrame.isNull() && !fresh)
        return previewPictureFrame;
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return QImage();
    // Before the style is scaled, at the group's own size: the shapes its
    // photos lay out at where their files do not tell them.
    settleShapesAsStored();
    // Before the style is scaled: bringing pictures back may lay the group
    // out at its own size, and the layout reads the pictures too.
    if (FrameWatch* watch = FrameWatch::current())
        watch->picturesNeeded(*this);
    // A crop that misfits its frame is judged and refitted against the
    // frames the group gets at its own size, the print's, whatever size it
    // is drawn at: frames rounded to the pixels of a small canvas, and a
    // few-pixel drift measured in them, would refit other crops, to other
    // shapes, than the print does. What the canvas refits (and a save keeps)
    // is then what the print of the same file refits; and, laid out from
    // crops alone, those frames are the same whichever pictures are held.
    const QHash<const Layer*, QSizeF> ownFrames = framesAtOwnSize(*this, w, h);

    const ScaledStyle style(*this, w, h);
    QImage picture;
    try {
        picture = drawLaidOut(LayoutCode, ownFrames);
    } catch (const NilObjectException&) {
        return QImage();
    }
    if (picture.isNull())
        return QImage();

    // A part of the group stands for the group at its whole size.
    const std::optional<GroupDrawnPart::Drawn> part = GroupDrawnPart::current() ? GroupDrawnPart::lastDrawn()
                                                                               : std::nullopt;
    setRunTimeWidth(part ? part->whole.width() : picture.width());
    setRunTimeHeight(part ? part->whole.height() : picture.height());
    // The picture is the cache: it shares its pixels with the base layer's
    // picture until either is drawn into again. A group drawn in part is
    // no picture of the whole group to give again.
    if (GroupDrawnPart::current())
        return picture;
    previewPictureFrame = picture;
    setRunTimeScale(1);
    m_wholeDrawing = WholeDrawing{w, h, ownFrames, picture.cacheKey()};
    return previewPictureFrame;
}

std::optional<QList<QRect>> ZeelGroup::redrawAreas(const QList<QRect>& areas)
{
    // Only over the very picture the last whole drawing made, drawn over by
    // nothing since, and held by the base layer as that drawing left it.
    if (!m_wholeDrawing || previewPictureFrame.isNull() || !baseLayer || !t
        || previewPictureFrame.cacheKey() != m_wholeDrawing->pictureKey
        || baseLayer->origPicture().cacheKey() != m_wholeDrawing->pictureKey || FrameWatch::current()
        || GroupDrawnPart::current() || previewPictureFrame.depth() != 32)
        return std::nullopt;
    const Layer::FrameReadsOnce lookOnce;
    const QRect whole = previewPictureFrame.rect();
    // Areas that overlap (neighbouring cells, each with the pixels about it)
    // are drawn once, as the bands of their union: every cell of a large
    // group arriving at once is one area, not thousands.
    QRegion union_;
    for (const QRect& area : areas)
        union_ += area & whole;
    const QList<QRect> redrawn(union_.begin(), union_.end());
    if (redrawn.isEmpty())
        return redrawn;
    const ScaledStyle style(*this, m_wholeDrawing->width, m_wholeDrawing->height);
    const double opacity = 1.0 - t->overallTransparency / 100.0;
    const LayerList items = baseLayer->sublayers;
    // The items each area meets, in the items' order. An item meeting many
    // areas (its neighbours' cells and warning marks reach into its own) has
    // its frame made once: when every picture of a large group arrives at
    // once, the frames cost what the whole drawing's do.
    QList<QRect> cells;
    cells.reserve(items.size());
    for (const LayerPtr& item : items) {
        if (!item)
            return std::nullopt;
        cells.append(QRect(truncatedInteger<int>(item->left), truncatedInteger<int>(item->top),
                           wholePixels(std::max(item->Width, 1.0)), wholePixels(std::max(item->Height, 1.0))));
    }
    QList<QList<int>> metByArea(redrawn.size());
    QList<int> frameOf(items.size(), -1);
    QList<FrameWork> works;
    for (int a = 0; a < int(redrawn.size()); ++a)
        for (int i = 0; i < int(items.size()); ++i)
            if (cells[i].intersects(redrawn[a])) {
                metByArea[a].append(i);
                frameOf[i] = 0;
            }
    // Taken in the items' order, as the whole drawing takes them.
    for (int i = 0; i < int(items.size()); ++i)
        if (frameOf[i] == 0) {
            frameOf[i] = int(works.size());
            works.append(takeFrame(items[i], m_wholeDrawing->ownFrames));
        }
    makeFrames(*t, works);
    QList<BandedDrawing::Placed> frames;
    frames.reserve(works.size());
    for (FrameWork& work : works) {
        std::optional<BandedDrawing::Placed> frame = placedFrame(work, QPoint(), opacity);
        if (!frame)
            return std::nullopt;
        frames.append(std::move(*frame));
    }
    // Each area's pixels as the whole drawing gives them: its background,
    // then every item meeting it in the items' order, each frame made as that
    // drawing makes it and cut to the area.
    struct Part {
        QRect area;
        QImage background;
        QList<BandedDrawing::Placed> frames;
    };
    QList<Part> parts;
    for (int a = 0; a < int(redrawn.size()); ++a) {
        const QRect& area = redrawn[a];
        Part part{area, {}, {}};
        QString failure;
        part.background = GroupFramePainting::background(area.width(), area.height(), t->borderColor.toQColor(),
                                                         t->marginTransparency, t->patternPicturePath, &failure,
                                                         area.topLeft());
        if (part.background.isNull() || part.background.format() != previewPictureFrame.format())
            return std::nullopt;
        for (const int i : std::as_const(metByArea[a])) {
            const FrameWork& work = works[frameOf[i]];
            const QRect met = cells[i] & area;
            BandedDrawing::Placed frame = frames[frameOf[i]];
            const QRect inFrame = met.translated(-QPoint(work.at.x(), work.at.y()));
            if (frame.picture.isNull())
                frame.fillSize = met.size();
            else if (inFrame != frame.picture.rect())
                frame.picture = frame.picture.copy(inFrame);
            frame.at = met.topLeft() - area.topLeft();
            part.frames.append(std::move(frame));
        }
        parts.append(std::move(part));
    }
    // Drawn into the group's own picture, no copy made: the base layer lets
    // it go meanwhile.
    QImage picture = std::exchange(previewPictureFrame, QImage());
    baseLayer->setP(QImage());
    for (Part& part : parts) {
        BandedDrawing::draw(part.background, part.frames, opacity);
        const int rowBytes = part.area.width() * 4;
        for (int y = 0; y < part.area.height(); ++y)
            std::memcpy(picture.scanLine(part.area.top() + y) + qsizetype(part.area.left()) * 4,
                        part.background.constScanLine(y), std::size_t(rowBytes));
    }
    baseLayer->setP(picture);
    previewPictureFrame = picture;
    m_wholeDrawing->pictureKey = picture.cacheKey();
    // Drawn otherwise than its key says: the next drawing is made anew.
    rememberDrawing(QByteArray(), picture);
    return redrawn;
}

bool ZeelGroup::layOutAt(qint64 w, qint64 h)
{
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return false;
    const Layer::FrameReadsOnce lookOnce;
    settleShapesAsStored();
    const ScaledStyle style(*this, w, h);
    try {
        const LayerList before = baseLayer->sublayers;
        if (const auto laidOut = OneToRuleThemAll(before, LayoutCode))
            baseLayer->sublayers = GroupLayoutBridge::keepingUnplaced(*laidOut, before);
    } catch (const NilObjectException&) {
        return false;
    }
    t->height = 0;
    return true;
}

QHash<const Layer*, QSizeF> GroupCells::cellsFromCrops(ZeelGroup& group, double w, double h, const LayerList& unknown,
                                                       QHash<const Layer*, QSizeF>* shapes, bool exactShapes,
                                                       const QHash<const Layer*, QSizeF>* given,
                                                       QHash<const Layer*, QPointF>* corners)
{
    QHash<const Layer*, QSizeF> cells;
    if (!group.baseLayer || group.baseLayer->sublayers.isEmpty() || !group.t)
        return cells;
    const Layer::FrameReadsOnce lookOnce;
    QSet<const Layer*> unknownItems;
    for (const LayerPtr& layer : unknown)
        unknownItems.insert(layer.get());
    const ScaledStyle style(group, w, h);
    try {
        const LayerList items = group.baseLayer->sublayers;
        GroupLayoutBridge bridge(items, items, group.t.get(), false);
        // A cut picture has its crop's shape; the crop's own pixels stand in
        // (for an item holding no picture, its crop on the upright photo).
        for (qsizetype i = 0; i < items.size(); ++i) {
            CollageItem& item = bridge.items[std::size_t(bridge.layerIndices()[std::size_t(i)])];
            if (given)
                if (const auto shape = given->constFind(items.at(i).get()); shape != given->constEnd()) {
                    item.cropWidth = shape->width();
                    item.cropHeight = shape->height();
                }
            GroupLayoutBridge::takeCropShapeAsPicture(item);
            if (unknownItems.contains(items.at(i).get())) {
                item.shapeUnknown = true;
                if (!item.hasPicture) {
                    // No guess at all: a square to start from.
                    item.hasPicture = true;
                    item.cropWidth = item.cropHeight = item.pictureWidth = item.pictureHeight = 1;
                }
            }
        }
        CollageLayout engine(bridge.items, bridge.groupOrder, bridge.style, group.drawMaxVert(),
                             group.shouldSetDimensions);
        engine.setExactShapes(exactShapes);
        const auto placed = engine.run(bridge.layerIndices(), group.LayoutCode);
        group.t->height = 0;
        if (!placed)
            return cells;
        const LayerList placedLayers = bridge.layersAt(*placed);
        for (qsizetype i = 0; i < placedLayers.size(); ++i) {
            const CollageItem& item = bridge.items[std::size_t((*placed)[std::size_t(i)])];
            cells.insert(placedLayers.at(i).get(), QSizeF(item.width, item.height));
            if (corners)
                corners->insert(placedLayers.at(i).get(), QPointF(item.left, item.top));
            if (shapes)
                shapes->insert(placedLayers.at(i).get(), QSizeF(item.cropWidth, item.cropHeight));
        }
    } catch (const NilObjectException&) {
        cells.clear();
    }
    return cells;
}

QHash<const Layer*, QSizeF> ZeelGroup::printCells(qint64 w, qint64 h)
{
    settleShapesAsStored();
    return cellsFromCrops(*this, w, h, {});
}

QHash<const Layer*, QRectF> GroupCells::drawnCells(ZeelGroup& group)
{
    group.settleShapesAsStored();
    QHash<const Layer*, QPointF> corners;
    const QHash<const Layer*, QSizeF> sizes =
        cellsFromCrops(group, double(std::lround(group.width())), double(std::lround(group.height())), {}, nullptr,
                       false, nullptr, &corners);
    QHash<const Layer*, QRectF> cells;
    cells.reserve(sizes.size());
    for (auto cell = sizes.cbegin(); cell != sizes.cend(); ++cell)
        cells.insert(cell.key(), QRectF(corners.value(cell.key()), cell.value()));
    return cells;
}

void ZeelGroup::showRefitsForPrint()
{
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return;
    settleShapesAsStored();
    // The frames a drawing of the group judges its crops against, whatever
    // size it is drawn at (DrawPreviewPictureFrame).
    const QHash<const Layer*, QSizeF> frames = framesAtOwnSize(*this, std::lround(width()), std::lround(height()));
    for (const LayerPtr& item : baseLayer->sublayers) {
        if (!item || item->warning.contains(QLatin1String("FILE MISSING"), Qt::CaseInsensitive))
            continue;
        const auto frame = frames.constFind(item.get());
        if (frame != frames.constEnd() && cropMisfitsFrame(*item, *frame))
            item->showFittedTo(*frame);
    }
}

void ZeelGroup::workOutCropsWithoutArea()
{
    if (!baseLayer)
        return;
    LayerList empty;
    for (const LayerPtr& item : baseLayer->sublayers)
        if (item && !item->isColorLayer() && !item->isTextLayer() && !item->cropHasArea())
            empty.append(item);
    if (empty.isEmpty())
        return;
    // Laid out at the group's own size as a drawing lays it out, which
    // leaves the group's switches and style as the file gave them.
    const bool maxVert = drawMaxVert();
    const double maxWidth = t ? t->maxWidth : 0;
    const double styleHeight = t ? t->height : 0;
    const QHash<const Layer*, QSizeF> cells = cellsFromCrops(*this, std::lround(width()), std::lround(height()), empty);
    setDrawMaxVert(maxVert);
    if (t) {
        t->maxWidth = maxWidth;
        t->height = styleHeight;
    }
    for (const LayerPtr& item : empty)
        if (const auto found = cells.constFind(item.get()); found != cells.constEnd())
            item->setCellShapeAsStored(*found);
}

namespace {
bool isPhoto(const Layer& item)
{
    return !item.isColorLayer() && !item.isTextLayer() && !item.ImagePath.isEmpty();
}

bool sharedShapesToldByCrops(const LayerList& photos, const QHash<const Layer*, QSizeF>& guesses,
                             const QHash<const Layer*, QSizeF>& shapes);
} // namespace

void ZeelGroup::settleShapesAsStored()
{
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return;
    LayerList unknown;
    LayerList unsure;
    // A photo the album recorded the frame of is judged by its record first.
    bool judged = false;
    for (const LayerPtr& item : baseLayer->sublayers)
        if (item && isPhoto(*item) && item->judgeByRecordedFrame())
            judged = true;
    if (judged)
        forgetDrawing();
    for (const LayerPtr& item : baseLayer->sublayers) {
        if (!item || !isPhoto(*item))
            continue;
        if (item->shapeUnknown())
            unknown.append(item);
        else if (item->orientationUnsure())
            unsure.append(item);
    }
    if (unknown.isEmpty() && unsure.isEmpty()) {
        if (std::exchange(m_cellsAsStoredChecked, true))
            return;
        // The layouts tried let the window answer: a copy of the group made
        // meanwhile (an undo state, a plan of its pictures) holds its photos
        // as read and judges them itself when it is laid out, and a stop
        // leaves the group to be judged at its next layout, so what is found
        // never hangs on when the window answered.
        m_judgingCells = true;
        try {
            findPhotoOffItsCell();
        } catch (...) {
            m_judgingCells = false;
            m_cellsAsStoredChecked = false;
            throw;
        }
        m_judgingCells = false;
        // A photo found to hold another picture is of unknown shape now.
        for (const LayerPtr& item : baseLayer->sublayers)
            if (item && isPhoto(*item) && item->shapeUnknown())
                unknown.append(item);
        if (unknown.isEmpty())
            return;
    }
    // Laid out at the group's own size as a drawing lays it out, which
    // leaves the group's switches as they were.
    const bool maxVert = drawMaxVert();
    const qint64 w = std::lround(width());
    const qint64 h = std::lround(height());
    if (!unsure.isEmpty()) {
        // A photo whose orientation cannot be read is what the design was
        // made with when, standing as its file stores it, it leaves every
        // cell of the group as stored at the shape of its crop (the shares
        // of photos of unknown shape aside). Otherwise it gives no picture
        // the design can take: it keeps its cell as stored, as a missing
        // photo does.
        QHash<const Layer*, QSizeF> shapes;
        const QHash<const Layer*, QSizeF> cells = cellsFromCrops(*this, w, h, unknown, &shapes);
        setDrawMaxVert(maxVert);
        bool holds = !cells.isEmpty();
        for (const LayerPtr& item : baseLayer->sublayers) {
            if (!holds)
                break;
            if (!item || unknown.contains(item))
                continue;
            const auto cell = cells.constFind(item.get());
            if (cell != cells.constEnd() && shapeMisfitsFrame(shapes.value(item.get()), *cell))
                holds = false;
        }
        for (const LayerPtr& item : unsure) {
            if (holds) {
                item->takeOrientationAsGiven();
            } else {
                item->markPhotoMissing(PhotoFault::NoOrientation);
                if (item->shapeUnknown())
                    unknown.append(item);
            }
        }
        if (!holds)
            forgetDrawing();
    }
    // The group as stored tells the shape of one photo; of several, the
    // share they take together, which one factor on the shapes their crops
    // have on their bases gives each of them (exactly so where they stand
    // turned alike). The shapes that reach the group's height exactly (a
    // whole-pixel cell would be a fraction of a pixel off, and an edit
    // scales that up); every later run, an edit's too, lays them out at
    // those shapes, as it would with the files there.
    // Photos found holding another picture share it by the shapes their
    // crops were found made for, each at the size of its crop's own values
    // (one alone takes the room whatever it starts from).
    QHash<const Layer*, QSizeF> guesses;
    QHash<const Layer*, QSizeF> madeForShapes;
    for (const LayerPtr& item : unknown) {
        QSizeF guess = item->cropShape();
        if (const std::optional<QSizeF> madeFor = item->shapeFoundMadeFor(); madeFor && unknown.size() > 1) {
            const double scale = std::sqrt(guess.width() * guess.height() / (madeFor->width() * madeFor->height()));
            if (std::isfinite(scale) && scale > 0) {
                guess = *madeFor * scale;
                madeForShapes.insert(item.get(), guess);
            }
        }
        guesses.insert(item.get(), guess);
    }
    QHash<const Layer*, QSizeF> shapes;
    cellsFromCrops(*this, width(), height(), unknown, &shapes, true, &madeForShapes);
    setDrawMaxVert(maxVert);
    for (const LayerPtr& item : unknown)
        if (const auto found = shapes.constFind(item.get()); found != shapes.constEnd())
            item->setShapeAsStored(*found);
    m_photosOfSharedShape.clear();
    if (unknown.size() > 1 && !sharedShapesToldByCrops(unknown, guesses, shapes))
        for (const LayerPtr& item : unknown)
            m_photosOfSharedShape << item->ImagePath;
}

namespace {
// Whether the one factor that gave photos of unknown shape the share the
// group as stored leaves them (`shapes`, from the shapes their crops have on
// their bases, `guesses`) gives each its own shape: so it does where they
// stand alike, upright, or turned on stored frames of one proportion, on
// whose basis every crop then lies.
bool sharedShapesToldByCrops(const LayerList& photos, const QHash<const Layer*, QSizeF>& guesses,
                             const QHash<const Layer*, QSizeF>& shapes)
{
    if (photos.isEmpty())
        return true;
    const Layer* first = photos.first().get();
    const QSizeF guess = guesses.value(first);
    const QSizeF shape = shapes.value(first);
    if (!(guess.width() > 0) || !(guess.height() > 0) || !(shape.width() > 0) || !(shape.height() > 0))
        return false;
    const double factor = (shape.width() / shape.height()) / (guess.width() / guess.height());
    if (std::abs(factor - 1) <= 0.02)
        return true;
    // Turned on its side, a crop's fractions give its shape over the square
    // of the stored frame's proportion.
    const double proportion = 1 / std::sqrt(factor);
    const double basisWidth = proportion >= 1 ? 1280 : std::round(1280 * proportion);
    const double basisHeight = proportion >= 1 ? std::round(1280 / proportion) : 1280;
    constexpr double kSlack = 0.5;
    for (const LayerPtr& photo : photos) {
        const QRectF crop = photo->crop();
        if (!(crop.left() >= -kSlack) || !(crop.top() >= -kSlack) || !(crop.right() <= basisWidth + kSlack)
            || !(crop.bottom() <= basisHeight + kSlack))
            return false;
    }
    return true;
}

} // namespace

qsizetype GroupCells::misfitsAmong(const LayerList& items, const QHash<const Layer*, QSizeF>& cells,
                                   const QHash<const Layer*, QSizeF>& shapes, const Layer* except)
{
    qsizetype misfits = 0;
    for (const LayerPtr& item : items) {
        if (!item || item.get() == except)
            continue;
        const auto cell = cells.constFind(item.get());
        if (cell != cells.constEnd() && shapeMisfitsFrame(shapes.value(item.get()), *cell))
            ++misfits;
    }
    return misfits;
}

bool ZeelGroup::holdsWithCrops()
{
    if (!baseLayer || baseLayer->sublayers.isEmpty() || !t)
        return true;
    LayerList unknown;
    for (const LayerPtr& item : baseLayer->sublayers)
        if (item && isPhoto(*item) && item->shapeUnknown())
            unknown.append(item);
    const bool maxVert = drawMaxVert();
    const double maxWidth = t->maxWidth;
    const double styleHeight = t->height;
    QHash<const Layer*, QSizeF> shapes;
    const QHash<const Layer*, QSizeF> cells = cellsFromCrops(*this, width(), height(), unknown, &shapes, true);
    setDrawMaxVert(maxVert);
    t->maxWidth = maxWidth;
    t->height = styleHeight;
    if (cells.isEmpty())
        return false;
    LayerList known;
    for (const LayerPtr& item : baseLayer->sublayers)
        if (item && !unknown.contains(item))
            known.append(item);
    return misfitsAmong(known, cells, shapes, nullptr) == 0;
}

