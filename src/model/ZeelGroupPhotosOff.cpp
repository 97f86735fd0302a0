// How a group whose album recorded no frame of some photos finds those of
// them whose files hold another picture than its design was made with, or
// the same picture turned losslessly (ZeelGroup::settleShapesAsStored).
#include "model/ZeelGroup.h"

#include "model/FrameEvidence.h"
#include "model/GroupCells.h"
#include "model/PhotoFrameGuesses.h"
#include "model/Template.h"

#include <algorithm>
#include <cmath>
#include <functional>

using GroupCells::cellsFromCrops;
using GroupCells::misfitsAmong;

namespace {
bool isPhoto(const Layer& item)
{
    return !item.isColorLayer() && !item.isTextLayer() && !item.ImagePath.isEmpty();
}

// The photos of unknown shape settled at the shapes guessed for them, to
// what a guess is off by (a basis's rounding).
bool shapesAsGuessed(const QHash<const Layer*, QSizeF>& guessed, const QHash<const Layer*, QSizeF>& settled)
{
    constexpr double kOff = 0.01;
    for (auto guess = guessed.cbegin(); guess != guessed.cend(); ++guess) {
        const QSizeF shape = settled.value(guess.key());
        if (!(shape.width() > 0) || !(shape.height() > 0) || !(guess->height() > 0))
            return false;
        const double ratio = guess->width() / guess->height();
        if (std::abs(shape.width() / shape.height() - ratio) > kOff * ratio)
            return false;
    }
    return true;
}

// A photo looked at, and the shapes its crop may have been made for.
struct Suspect {
    LayerPtr item;
    QList<PhotoFrameGuesses::Guess> guesses;
};
} // namespace

void ZeelGroup::recordJudgedFrames(LayerList& recorded, const QSet<QString>& otherPictures)
{
    // As many photos as a group is judged for at most: each is laid out
    // once more, turned the other way.
    constexpr qsizetype kMostJudged = 24;
    if (!m_cellsAsStoredChecked || !baseLayer || baseLayer->sublayers.size() > kMostJudged)
        return;
    const LayerList& items = baseLayer->sublayers;
    // A group that holds another picture was judged leaning on it: what it
    // took of its other photos proves nothing.
    if (std::any_of(items.cbegin(), items.cend(),
                    [](const LayerPtr& item) { return item && isPhoto(*item) && item->shownInStoredCell(); }))
        return;
    LayerList proven;
    for (const LayerPtr& item : items)
        if (item && isPhoto(*item) && !item->recordedFrame() && !item->photoMissing() && !item->shapeUnknown()
            && !item->orientationUnsure() && !otherPictures.contains(item->ImagePath)
            && PhotoFrameGuesses::cropProvesItsFrame(*item))
            proven.append(item);
    if (proven.isEmpty() || !holdsWithCrops())
        return;
    // Laid out as a drawing lays the group out, which leaves its switches
    // and style as they were.
    const bool maxVert = drawMaxVert();
    const double maxWidth = t->maxWidth;
    const double styleHeight = t->height;
    LayerList unknown;
    for (const LayerPtr& item : items)
        if (item && isPhoto(*item) && item->shapeUnknown())
            unknown.append(item);
    for (const LayerPtr& item : std::as_const(proven)) {
        // The crop's shape with the photo's pixels turned by its tag alone:
        // where the group holds with that too (or the shape is the same),
        // the group does not tell which way the photo stands.
        const QSizeF shape = item->cropShape();
        const std::optional<ImageFrame> measured = item->measuredFrame();
        const QSizeF upright(measured->upright());
        const QSizeF otherWay =
            FrameEvidence::shapeOn(item->crop(), Layer::basisOfFrame(measured->stored), upright.transposed());
        if (!GroupCells::shapeMisfitsFrame(otherWay, shape))
            continue;
        const QHash<const Layer*, QSizeF> given{{item.get(), otherWay}};
        QHash<const Layer*, QSizeF> shapes;
        const QHash<const Layer*, QSizeF> cells =
            cellsFromCrops(*this, width(), height(), unknown, &shapes, true, &given);
        setDrawMaxVert(maxVert);
        t->maxWidth = maxWidth;
        t->height = styleHeight;
        LayerList known;
        for (const LayerPtr& other : items)
            if (other && !unknown.contains(other))
                known.append(other);
        if (!cells.isEmpty() && misfitsAmong(known, cells, shapes, nullptr) == 0)
            continue;
        // Listed before it records: memory short for the list leaves no
        // record unlisted for a failed save to forget.
        recorded.append(item);
        item->recordMeasuredFrame();
    }
}

void ZeelGroup::findPhotoOffItsCell()
{
    // A group of more photos than this is laid out as its crops have it.
    constexpr qsizetype kMostSearched = 24;
    // The photos whose crops fit their files looked for at once, and the
    // layouts tried at most.
    constexpr int kMostPhotosOff = 3;
    constexpr int kMostLayouts = 400;
    const LayerList& items = baseLayer->sublayers;
    // A group never laid out has no size as stored to hold with.
    if (items.size() > kMostSearched || !(width() > 0) || !(height() > 0))
        return;
    // Laid out at the group's own size as a drawing lays it out, which
    // leaves the group's switches and style as they were.
    const bool maxVert = drawMaxVert();
    const double maxWidth = t->maxWidth;
    const double styleHeight = t->height;
    const auto restore = [&] {
        setDrawMaxVert(maxVert);
        t->maxWidth = maxWidth;
        t->height = styleHeight;
    };
    // A photo the album recorded the frame of was judged by its record.
    const auto searched = [](const LayerPtr& item) {
        return item && isPhoto(*item) && !item->photoMissing() && !item->shownInStoredCell() && item->cropHasArea()
               && !item->uprightFileSize().isEmpty() && !item->recordedFrame();
    };
    QList<QSize> framesSeen;
    for (const LayerPtr& item : items)
        if (item && isPhoto(*item) && !item->photoMissing())
            if (const std::optional<ImageFrame> frame = item->measuredFrame(); frame && !framesSeen.contains(frame->stored))
                framesSeen.append(frame->stored);

    // The photos whose crops were not made on their files' frames, but on
    // them turned or on another's: each the same picture turned losslessly
    // or another one, which may keep its cell's shape. And those whose crops
    // fit their files, and may have been made on another picture too (or
    // their files turned by their tags alone).
    QList<Suspect> offTheirFiles;
    QList<Suspect> fitting;
    for (const LayerPtr& item : items) {
        if (!searched(item))
            continue;
        const PhotoFrameGuesses::Evidence e = PhotoFrameGuesses::of(*item, framesSeen);
        if (!e.fitsFile && (e.fitsFileTurned || e.fitsAnother)) {
            // Another picture may keep the shape its cell has now.
            Suspect suspect{item, e.guesses};
            const QSizeF now = item->cropShape();
            if (std::none_of(e.guesses.cbegin(), e.guesses.cend(), [&now](const PhotoFrameGuesses::Guess& g) {
                    return !g.samePhoto && PhotoFrameGuesses::sameShape(g.shape, now);
                }))
                suspect.guesses.append({now, false, false, {}});
            offTheirFiles.append(suspect);
        } else if (e.fitsFile && !e.guesses.isEmpty()) {
            fitting.append({item, e.guesses});
        }
    }
    if (offTheirFiles.isEmpty()) {
        QHash<const Layer*, QSizeF> shapes;
        const QHash<const Layer*, QSizeF> cells = cellsFromCrops(*this, width(), height(), {}, &shapes, true);
        restore();
        if (cells.isEmpty() || misfitsAmong(items, cells, shapes, nullptr) == 0)
            return;
    }

    // Each photo tried is laid out as of unknown shape from a shape its
    // crop may have been made for: the group as stored gives them the room
    // it leaves, and the guess holds where every other cell then fits its
    // crop and each takes its room at the shape guessed. Every photo whose
    // crop was not made on its file is tried, each at each of its shapes;
    // then with one, two or three of those whose crops fit their files. The
    // fewest of these that hold are the photos off their cells, where every
    // way they hold tells the same of each photo. A group as stored tells
    // only the room its photos take together, so one photo standing the
    // other way may make up for another: none is blamed where the crops do
    // not tell which. A crop that fits no frame (edited by hand past the
    // photo's edges, zoomed and moved where the file gave no zoom) tells of
    // no other picture, and its photo is never taken for one.
    using Choice = QList<QPair<const Suspect*, qsizetype>>;
    QList<Choice> found;
    int layouts = 0;
    Choice choice;
    const auto holds = [&] {
        QHash<const Layer*, QSizeF> given;
        LayerList unknown;
        for (const auto& [suspect, guess] : std::as_const(choice)) {
            given.insert(suspect->item.get(), suspect->guesses[guess].shape);
            unknown.append(suspect->item);
        }
        ++layouts;
        QHash<const Layer*, QSizeF> settled;
        const QHash<const Layer*, QSizeF> laidOut = cellsFromCrops(*this, width(), height(), unknown, &settled, true, &given);
        restore();
        if (laidOut.isEmpty())
            return false;
        LayerList known;
        for (const LayerPtr& item : items)
            if (!unknown.contains(item))
                known.append(item);
        return misfitsAmong(known, laidOut, settled, nullptr) == 0 && shapesAsGuessed(given, settled);
    };
    // Every way of the photos off their files, then of `count` fitting ones.
    std::function<void(qsizetype, qsizetype, int)> tryFrom = [&](qsizetype off, qsizetype first, int count) {
        if (layouts > kMostLayouts)
            return;
        if (off < offTheirFiles.size()) {
            for (qsizetype g = 0; g < offTheirFiles[off].guesses.size() && layouts <= kMostLayouts; ++g) {
                choice.append({&offTheirFiles[off], g});
                tryFrom(off + 1, first, count);
                choice.removeLast();
            }
            return;
        }
        if (count == 0) {
            if (holds())
                found.append(choice);
            return;
        }
        for (qsizetype s = first; s < fitting.size() && layouts <= kMostLayouts; ++s)
            for (qsizetype g = 0; g < fitting[s].guesses.size(); ++g) {
                choice.append({&fitting[s], g});
                tryFrom(off, s + 1, count - 1);
                choice.removeLast();
            }
    };
    // Each photo off its file at its first shape (the same picture turned
    // losslessly where it may be that, as a batch turn of a whole shoot
    // leaves them) is tried before any other way.
    const bool allMayBeTurned = std::all_of(offTheirFiles.cbegin(), offTheirFiles.cend(),
                                            [](const Suspect& s) { return s.guesses.first().samePhoto; });
    if (!offTheirFiles.isEmpty() && allMayBeTurned) {
        for (const Suspect& suspect : std::as_const(offTheirFiles))
            choice.append({&suspect, 0});
        if (holds())
            found.append(choice);
        choice.clear();
    }
    for (int count = 0; count <= kMostPhotosOff && found.isEmpty() && layouts <= kMostLayouts; ++count)
        tryFrom(0, 0, count);

    // Where several ways hold, those that need fewer photos turned by their
    // tags alone (which only the group tells) are taken, then those that
    // change the photos' shapes the least from the shapes they have now.
    const auto turnedByTags = [](const Choice& c) {
        return std::count_if(c.cbegin(), c.cend(),
                             [](const auto& chosen) { return chosen.first->guesses[chosen.second].tagTurned; });
    };
    const auto change = [](const Choice& c) {
        double sum = 0;
        for (const auto& [suspect, guess] : c) {
            const QSizeF now = suspect->item->cropShape();
            const QSizeF shape = suspect->guesses[guess].shape;
            sum += std::abs(std::log((shape.width() / shape.height()) / (now.width() / now.height())));
        }
        return sum;
    };
    if (found.size() > 1) {
        qsizetype fewest = turnedByTags(found.first());
        for (const Choice& way : std::as_const(found))
            fewest = std::min(fewest, turnedByTags(way));
        found.removeIf([&](const Choice& way) { return turnedByTags(way) > fewest; });
        double least = change(found.first());
        for (const Choice& way : std::as_const(found))
            least = std::min(least, change(way));
        found.removeIf([&](const Choice& way) { return change(way) > least + 0.05; });
    }
    // What each way found tells of each photo: the same picture or another.
    const auto told = [](const Choice& c) {
        QList<QPair<const Layer*, bool>> photos;
        for (const auto& [suspect, guess] : c)
            photos.append({suspect->item.get(), suspect->guesses[guess].samePhoto});
        return photos;
    };
    bool agreed = !found.isEmpty() && (layouts <= kMostLayouts || found.size() == 1);
    for (const Choice& other : std::as_const(found))
        agreed = agreed && told(other) == told(found.first());
    if (agreed) {
        for (const auto& [suspect, guess] : std::as_const(found.first())) {
            const PhotoFrameGuesses::Guess& g = suspect->guesses[guess];
            if (g.samePhoto)
                suspect->item->measureTurnedBack();
            else
                suspect->item->showInCellMadeOn(g.frame, g.shape);
        }
        forgetDrawing();
        return;
    }

    // The group does not tell. A crop made on another frame than its file's
    // (turned or not) holds another picture all the same, laid out where the
    // group as stored has it; one made on its file turned may be the same
    // picture turned, and stays as it is.
    LayerList off;
    for (const Suspect& suspect : std::as_const(offTheirFiles)) {
        const bool mayBeTurned = std::any_of(suspect.guesses.cbegin(), suspect.guesses.cend(),
                                             [](const PhotoFrameGuesses::Guess& g) { return g.samePhoto; });
        if (mayBeTurned)
            continue;
        suspect.item->showInStoredCell(suspect.guesses.first().shape);
        off.append(suspect.item);
    }
    if (!off.isEmpty())
        forgetDrawing();
    // A group an edit wrote while a photo of it showed another picture
    // keeps that photo's crop in a cell of another shape: where no guess
    // settles so, the one photo that may have been made on another picture
    // and whose room, whatever its shape, lets every other cell fit its
    // crop is the one (several: the group does not tell which).
    QHash<const Layer*, QSizeF> shapes;
    const QHash<const Layer*, QSizeF> cells = cellsFromCrops(*this, width(), height(), off, &shapes, true);
    restore();
    if (cells.isEmpty() || misfitsAmong(items, cells, shapes, nullptr) == 0)
        return;
    // A photo alone in its group takes all the room whatever its shape: it
    // explains nothing.
    const qsizetype others = std::count_if(items.cbegin(), items.cend(), [](const LayerPtr& item) { return bool(item); });
    const Layer* alone = nullptr;
    for (const Suspect& suspect : std::as_const(fitting)) {
        if (others - qsizetype(off.size()) < 2)
            break;
        if (suspect.item->shownInStoredCell() || layouts > kMostLayouts)
            continue;
        LayerList unknown = off;
        unknown.append(suspect.item);
        ++layouts;
        QHash<const Layer*, QSizeF> settled;
        const QHash<const Layer*, QSizeF> laidOut = cellsFromCrops(*this, width(), height(), unknown, &settled, true);
        restore();
        LayerList known;
        for (const LayerPtr& item : items)
            if (!unknown.contains(item))
                known.append(item);
        if (laidOut.isEmpty() || misfitsAmong(known, laidOut, settled, nullptr) != 0)
            continue;
        if (alone)
            return;
        alone = suspect.item.get();
    }
    if (!alone || layouts > kMostLayouts)
        return;
    for (const Suspect& suspect : std::as_const(fitting))
        if (suspect.item.get() == alone) {
            const auto another = std::find_if(suspect.guesses.cbegin(), suspect.guesses.cend(),
                                              [](const PhotoFrameGuesses::Guess& g) { return !g.samePhoto; });
            suspect.item->showInStoredCell(another != suspect.guesses.cend() ? another->shape : suspect.item->cropShape());
        }
    forgetDrawing();
}
