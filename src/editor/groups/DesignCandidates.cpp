#include "editor/groups/DesignCandidates.h"

#include "editor/groups/DrawnCells.h"

#include "app/FormatConversion.h"
#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/SharedPictures.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"
#include "model/PictureOps.h"

#include <QColor>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace DesignCandidates {

namespace {

// A stand-in for an image whose picture is not held: grey, in the shape of
// its frame, so the thumbnail shows the design without reading the file.
QImage standIn(const Layer& item)
{
    const double w = item.Width > 0 ? item.Width : 1;
    const double h = item.Height > 0 ? item.Height : 1;
    const double scale = double(kCopyPictureSide) / std::max(w, h);
    QImage picture(std::max(1, int(std::lround(w * scale))), std::max(1, int(std::lround(h * scale))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(169, 173, 177));
    return picture;
}

// The shrunken forms of the pictures of the last two copies, by the
// pictures' pixels (SharedPictures::identityOf: the cache key, the same for
// every item that shows one shared decode): the designs grid is refilled at
// every design step, from the same pictures, however many the group holds;
// what neither of the last two copies showed is let go.
struct ShrunkenPictures {
    QMutex guard;
    QHash<qint64, QImage> current;  // shown by the copy being made
    QHash<qint64, QImage> previous; // shown by the one before
};

ShrunkenPictures& shrunkenPictures()
{
    static ShrunkenPictures store;
    return store;
}

void beginCopy()
{
    ShrunkenPictures& store = shrunkenPictures();
    const QMutexLocker lock(&store.guard);
    store.previous = std::exchange(store.current, {});
}

QImage shrunken(const QImage& picture)
{
    ShrunkenPictures& store = shrunkenPictures();
    const QMutexLocker lock(&store.guard);
    const qint64 pixels = SharedPictures::identityOf(picture);
    if (const auto found = store.current.constFind(pixels); found != store.current.constEnd())
        return *found;
    if (const auto found = store.previous.constFind(pixels); found != store.previous.constEnd()) {
        store.current.insert(pixels, *found);
        return *found;
    }
    QImage small = PictureOps::scaleDown(kCopyPictureSide, picture, false);
    // An opaque picture is cut for drawing into its premultiplied form; in
    // that form already, a whole-picture crop shares it (the same pixels).
    if (small.format() == QImage::Format_RGB32)
        FormatConversion::convert(small, QImage::Format_ARGB32_Premultiplied);
    store.current.insert(pixels, small);
    return small;
}

void shrink(Layer& item)
{
    // A missing photo holds no picture: it draws the missing-file picture in
    // the shape its cell takes, and its crop stays as read to lay it out.
    if (item.photoMissing())
        return;
    if (item.origPicture().isNull()) {
        const bool generated = (item.isTextLayer() && item.txtpic) || (item.isColorLayer() && item.colorpic);
        if (!generated) {
            // Only the cropped picture may be held (the full one was let go),
            // or none: the copy holds it (or a stand-in) as the cut of its
            // crop, which stays as it is.
            const QImage cut = item.bufferedCroppedPicture.isNull() ? standIn(item) : item.bufferedCroppedPicture;
            item.holdCutOnly(cut.width() > kCopyPictureSide ? shrunken(cut) : cut);
            return;
        }
    }
    if (item.mpRestore) {
        if (const QImage cut = item.p(); cut.width() > kCopyPictureSide)
            item.holdCutOnly(shrunken(cut));
        return;
    }
    if (item.p().width() <= kCopyPictureSide)
        return;
    const QImage small = shrunken(item.origPicture());
    if (small.isNull())
        return;
    item.setPwithoutshanking(small);
    item.hasChanged = true;
}

double ratioOf(const QImage& picture)
{
    return picture.height() > 0 ? double(picture.width()) / picture.height() : 0;
}

// Everything drawing the candidates of `copy` reads, but where its items'
// frames stand (each layout frames them anew, see render): the layouts in
// the order drawn, the style, the copy's layout switches and, per
// item, its pictures (by cache key), whether they are to be cut again, its
// crop and its warning. Empty when the drawing may read more than that: an
// item whose picture is not held (it would be loaded or generated), a crop
// not on its picture (refitted to the frame it has), a picture let go, or
// one to be sharpened or converted.
QByteArray candidatesKey(const ZeelGroup& copy, const QStringList& layouts)
{
    if (!copy.t || !copy.baseLayer)
        return QByteArray();
    QByteArray key;
    const auto put = [&key](auto value) {
        key.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
    };
    const auto putText = [&key, &put](const QString& text) {
        put(text.size());
        key.append(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
    };
    put(layouts.size());
    for (const QString& layout : layouts)
        putText(layout);

    const Template& t = *copy.t;
    for (const Color& colour : {t.borderColor, t.strokeColor}) {
        put(colour.red);
        put(colour.green);
        put(colour.blue);
        put(colour.alpha);
    }
    put(t.marginTransparency);
    putText(t.patternPicturePath);
    for (double value : {t.borderWidth, t.strokeWidth, t.tabHeight, t.insideStrokeWidth, t.roundedCorner,
                         t.overallTransparency, t.storedMarginWidth(), t.maxWidth, t.height})
        put(value);
    put(copy.drawMaxVert());
    put(copy.shouldSetDimensions);

    const LayerList& items = copy.baseLayer->sublayers;
    put(items.size());
    for (const LayerPtr& item : items) {
        if (!item || !item->sublayers.isEmpty() || item->isTextLayer() || item->isColorLayer() || item->mpRestore
            || !item->cropFitsPicture() || item->shouldSharpen || !item->pendingColourProfile.isEmpty())
            return QByteArray();
        put(item->origPicture().cacheKey());
        put(item->bufferedCroppedPicture.cacheKey());
        put(item->hasChanged);
        const QRectF shown = item->cropOnPicture();
        for (double value : {shown.left(), shown.top(), shown.width(), shown.height()})
            put(value);
        putText(item->warning);
    }
    return key;
}

// The candidates last drawn, by their key: a few groups' worth.
struct KeptCandidates {
    QMutex guard;
    QList<QPair<QByteArray, QList<Candidate>>> entries; // newest first
};

KeptCandidates& keptStore()
{
    static KeptCandidates store;
    return store;
}

std::optional<QList<Candidate>> keptCandidates(const QByteArray& key)
{
    if (key.isEmpty())
        return std::nullopt;
    KeptCandidates& store = keptStore();
    const QMutexLocker lock(&store.guard);
    for (qsizetype i = 0; i < store.entries.size(); ++i)
        if (store.entries.at(i).first == key) {
            store.entries.move(i, 0);
            return store.entries.first().second;
        }
    return std::nullopt;
}

void keepCandidates(const QByteArray& key, const QList<Candidate>& candidates)
{
    constexpr qsizetype kGroupsKept = 8;
    if (key.isEmpty())
        return;
    KeptCandidates& store = keptStore();
    const QMutexLocker lock(&store.guard);
    store.entries.prepend({key, candidates});
    while (store.entries.size() > kGroupsKept)
        store.entries.removeLast();
}

} // namespace

TemplatePtr thumbnailTemplate(const Template& style, qint64 cellSide)
{
    auto t = std::make_shared<Template>(&style);
    t->maxWidth = double(cellSide - 10);
    t->height = 0;
    if (t->borderWidth > 0)
        t->borderWidth = 0;
    if (t->marginWidth() > 0)
        t->setMarginWidth(2);
    if (t->strokeWidth > 0)
        t->strokeWidth = 0;
    if (t->insideStrokeWidth > 0)
        t->insideStrokeWidth = 0;
    if (t->tabHeight > 0)
        t->tabHeight = 0;
    if (t->roundedCorner > 0)
        t->roundedCorner = 0;
    t->overallTransparency = 0;
    return t;
}

ZeelGroupPtr renderCopy(ZeelGroup& group)
{
    ZeelGroupPtr copy = sharingCopy(group);
    shrinkPictures(*copy);
    return copy;
}

ZeelGroupPtr sharingCopy(ZeelGroup& group)
{
    // The copy shares the group's pictures rather than copying them: each is
    // replaced by its shrunken form (shrinkPictures), and a shared picture is
    // copied only where the copy changes it.
    ZeelGroupPtr copy = ZeelGroup::create(&group);
    copy->setDrawMaxVert(false);
    if (!copy->baseLayer || !group.baseLayer)
        return copy;
    copy->baseLayer->sharePicturesOf(*group.baseLayer);
    const LayerList& items = copy->baseLayer->sublayers;
    const LayerList& originals = group.baseLayer->sublayers;
    for (qsizetype i = 0; i < items.size() && i < originals.size(); ++i)
        if (items.at(i) && originals.at(i))
            items.at(i)->sharePicturesOf(*originals.at(i));
    return copy;
}

void shrinkPictures(ZeelGroup& copy)
{
    if (!copy.baseLayer)
        return;
    beginCopy();
    for (const LayerPtr& item : copy.baseLayer->sublayers)
        if (item)
            shrink(*item);
}

QStringList candidateSequence()
{
    const QStringList list = ModuleImage::currentImageLayouts();
    QStringList sequence;
    if (list.isEmpty())
        return sequence;
    // As getnextlayout steps: from the current layout on, the first entry
    // after one the list does not hold.
    QString layout = ModuleImage::currentImageLayout();
    for (qsizetype i = 0; i < list.size(); ++i) {
        sequence << layout;
        const qsizetype at = list.indexOf(layout);
        layout = list.at(at < list.size() - 1 ? at + 1 : 0);
    }
    return sequence;
}

QList<Candidate> render(ZeelGroup& copy, const std::function<void(const ZeelGroup&)>& rendered)
{
    const QStringList sequence = candidateSequence();
    const QList<Candidate> candidates = render(copy, sequence, rendered);
    // The candidate list is stepped through as drawing it does.
    for (qsizetype i = 0; i < sequence.size(); ++i)
        ModuleImage::getnextlayout();
    return candidates;
}

QList<Candidate> render(ZeelGroup& copy, const QStringList& layouts,
                        const std::function<void(const ZeelGroup&)>& rendered)
{
    QList<Candidate> candidates;
    if (!copy.t)
        return candidates;
    // The candidates are the same at every design step while the group's
    // pictures, crops and style are: they are drawn once and kept.
    const QByteArray key = rendered ? QByteArray() : candidatesKey(copy, layouts);
    if (std::optional<QList<Candidate>> kept = keptCandidates(key))
        return *kept;
    bool framedAnew = true;
    const double maxWidth = copy.t->maxWidth;
    // Every candidate looks for a missing photo's file once in all.
    const Layer::FrameReadsOnce lookOnce;
    for (const QString& layout : layouts) {
        if (rendered)
            rendered(copy);
        // A design drawn along the thumbnail's width first; one that comes
        // out taller than that is drawn again with its height governing. A
        // design too tall to be drawn along the width at all (a photo longer
        // than 2560 : 1 in a column) is left out of the grid: no group of
        // the photographer's reached a limit, so nothing is told of it.
        QImage picture;
        QStringList told;
        {
            MessageSink::WarningCollector first(MessageSink::WarningCollector::Kind::Carried);
            picture = copy.generateOutput(layout);
            told = first.warnings();
        }
        framedAnew = framedAnew && copy.lastLayoutFramedEvery();
        const bool tooTallToDraw = picture.isNull() && copy.baseLayer && copy.baseLayer->Height > maxWidth + 1;
        if (!tooTallToDraw)
            for (const QString& text : std::as_const(told))
                MessageSink::show(text);
        if (!picture.isNull() && picture.height() > maxWidth + 1) {
            copy.setDrawMaxVert(true);
            copy.t->maxWidth = maxWidth;
            picture = copy.generateOutput(layout);
            framedAnew = framedAnew && copy.lastLayoutFramedEvery();
            copy.setDrawMaxVert(false);
        }
        copy.t->maxWidth = maxWidth;
        if (!picture.isNull())
            candidates.append({picture, layout});
    }
    // Only drawings that did not depend on where the frames stood before
    // (every layout framed every image anew) hold for the next copy.
    if (framedAnew)
        keepCandidates(key, candidates);
    return candidates;
}

void sortByRatio(QList<Candidate>& candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return ratioOf(a.thumbnail) < ratioOf(b.thumbnail);
    });
}

qint64 nearestRatio(const QList<Candidate>& candidates, double wantedRatio)
{
    if (candidates.isEmpty())
        return -1;
    double best = 10;
    QList<double> distances;
    for (const Candidate& c : candidates) {
        distances << std::abs(ratioOf(c.thumbnail) - wantedRatio);
        if (distances.last() < best)
            best = distances.last();
    }
    const qsizetype first = distances.indexOf(best);
    return first < 0 ? 0 : first;
}

qint64 nearestLaidOut(ZeelGroup& group, const QStringList& layouts, double wantedRatio, double height)
{
    if (layouts.isEmpty() || !(wantedRatio > 0) || !(height > 0))
        return -1;
    const double width = height * wantedRatio;
    const ZeelGroupPtr copy = sharingCopy(group);
    qint64 best = -1;
    double bestDistance = 0;
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        copy->LayoutCode = layouts.at(i);
        copy->setDrawMaxVert(false);
        copy->setWidth(width);
        copy->SetWidthAndCheckZGHeightBounds(0, std::numeric_limits<double>::max());
        bool laidOut = copy->baseLayer && copy->width() <= width + 1 && copy->height() > 0;
        for (qsizetype k = 0; laidOut && k < copy->baseLayer->sublayers.size(); ++k) {
            const LayerPtr& item = copy->baseLayer->sublayers.at(k);
            laidOut = item && item->Width > 0 && item->Height > 0;
        }
        if (!laidOut)
            continue;
        const double distance = std::abs(std::log(copy->width() / copy->height() / wantedRatio));
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

qint64 designForArea(ZeelGroup& group, ZeelGroup* copy, QList<Candidate>& candidates, double wantedRatio,
                     double height)
{
    const qint64 nearest = nearestRatio(candidates, wantedRatio);
    if (nearest < 0 || !(wantedRatio > 0) || !(height > 0))
        return nearest;
    // Judged by the cells its photos are drawn in, laid out in the area as
    // the maximise fits it.
    const QSizeF area(height * wantedRatio, height);
    const double own = DrawnCells::laidOutIn(group, candidates.at(nearest).layout, area, kLeastSide).leastSide;
    const DrawnCells::InBox even = DrawnCells::evenIn(group, area, kLeastSide);
    if (DrawnCells::stands(own, even.leastSide) || even.layout.isEmpty() || !(even.leastSide > own))
        return nearest;
    const qint64 at = indexOfLayout(candidates, even.layout);
    if (at >= 0)
        return at;
    if (!copy)
        return nearest;
    for (const Candidate& drawn : render(*copy, QStringList{even.layout})) {
        candidates.append(drawn);
        ModuleImage::addnewLayout(drawn.layout);
    }
    const qint64 drawn = indexOfLayout(candidates, even.layout);
    return drawn >= 0 ? drawn : nearest;
}

qint64 indexOfLayout(const QList<Candidate>& candidates, const QString& layout)
{
    for (qsizetype i = 0; i < candidates.size(); ++i)
        if (candidates.at(i).layout == layout)
            return i;
    return -1;
}

qint64 scrolledTo(qint64 scroll, qint64 index, double gridHeight, double rowHeight)
{
    const qint64 visible = (rowHeight > 0 ? static_cast<qint64>(std::trunc(gridHeight / rowHeight)) : 0) - 1;
    if (scroll + visible <= index)
        return index - visible;
    if (index < scroll)
        return index;
    return scroll;
}

} // namespace DesignCandidates
