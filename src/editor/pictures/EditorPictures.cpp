#include "editor/pictures/EditorPictures.h"

#include "app/GuiGiveWay.h"

#include "app/Answers.h"
#include "app/MemoryShort.h"
#include "app/TaskMemory.h"
#include "app/WorkStop.h"
#include "editor/pictures/CanvasDecode.h"
#include "editor/pictures/CanvasPictureNeeds.h"
#include "editor/pictures/DecodingThreads.h"
#include "editor/pictures/PicturesAtHand.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/SpreadItems.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace {
// Results that came during a gesture are tried again this often.
constexpr int kRetryMs = 60;

bool samePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The pictures the shown spread's photos hold stand in their groups' caches
// (shared, nothing copied): a render that raises the spread and gives it back
// its run-time pictures afterwards (Spread::restoreForRuntime) finds them
// there and reads no file. The caches go when the editor leaves the spread.
void keepInGroupCaches(Spread& spread)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        group->runtimePictureCache.clear();
        for (const LayerPtr& item : group->baseLayer->sublayers)
            if (item && SpreadItems::isImageItem(*item) && !item->photoMissing() && !PicturesAtHand::lacksPicture(*item))
                group->runtimePictureCache.append(pictureCache{item->ImagePath, item->origPicture()});
    }
}
} // namespace

EditorPictures::EditorPictures(Host host, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &EditorPictures::applyHeld);
    m_refreshLater.setSingleShot(true);
    m_refreshLater.setInterval(0);
    connect(&m_refreshLater, &QTimer::timeout, this, &EditorPictures::planAskedLater);
    // Made with the window, so that their threads are started before the
    // first album's decodes (see DecodingThreads::pool()).
    DecodingThreads::pool();
}

EditorPictures::~EditorPictures() = default;

int EditorPictures::threadCount() const
{
    return DecodingThreads::pool().maxThreadCount();
}

bool EditorPictures::kept(const std::shared_ptr<Spread>& spread) const
{
    const std::shared_ptr<Spread> shown = m_shown.lock();
    FolvaneProject* album = m_host.album ? m_host.album() : nullptr;
    if (!spread || !shown || !album)
        return false;
    if (spread == shown)
        return true;
    const qsizetype here = album->Spreads.indexOf(shown);
    const qsizetype there = album->Spreads.indexOf(spread);
    return here >= 0 && there >= 0 && std::abs(here - there) <= 1;
}

void EditorPictures::show(const std::shared_ptr<Spread>& spread)
{
    m_shown = spread;
    FolvaneProject* album = m_host.album ? m_host.album() : nullptr;
    if (!spread || !album)
        return;
    const qsizetype here = album->Spreads.indexOf(spread);
    for (qsizetype i = 0; i < album->Spreads.size(); ++i) {
        const std::shared_ptr<Spread>& other = album->Spreads.at(i);
        if (other && other != spread && (here < 0 || std::abs(i - here) > 1))
            release(other);
    }
    // What waits for a spread no longer kept is not decoded; what waits for
    // the others goes in their new order: the spread shown first.
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [this](const Request& r) { return !kept(r.spread.lock()); }),
                    m_waiting.end());
    for (Request& request : m_waiting) {
        const qsizetype there = album->Spreads.indexOf(request.spread.lock());
        request.rank = there == here ? 0 : there == here + 1 ? 1 : 2;
    }
    std::stable_sort(m_waiting.begin(), m_waiting.end(),
                     [](const Request& a, const Request& b) { return a.rank < b.rank; });
    PicturesAtHand::give(*spread);
    keepInGroupCaches(*spread);
}

void EditorPictures::release(const std::shared_ptr<Spread>& spread)
{
    LayerList toScale;
    spread->releasePictures(&toScale);
    if (toScale.isEmpty())
        return;
    // Scaled on a worker: a spread of photos the strip has not read yet
    // (an album just opened or refitted) holds the window for none of it.
    ScaledDown scaled{spread, {}, {}, {}};
    QList<QImage> held;
    for (const LayerPtr& item : toScale) {
        const qint64 key = item->origPicture().cacheKey();
        const auto under = m_beingScaled.constFind(item.get());
        if (under != m_beingScaled.constEnd() && under->first.lock() == item && under->second == key)
            continue;
        m_beingScaled.insert(item.get(), {item, key});
        scaled.items << item;
        held << item->origPicture();
        scaled.from << key;
    }
    if (scaled.items.isEmpty())
        return;
    ++m_scalingDown;
    m_scalingsStarted += int(held.size());
    QPointer<EditorPictures> self(this);
    const WorkStop::Signal stop = WorkStop::screenWork();
    // Ahead of the decodes: what it frees comes back sooner.
    constexpr int kBeforeDecodes = 1;
    TaskMemory::startHandingBack<ScaledDown>(
        DecodingThreads::pool(), qApp,
        [scaled, held, stop]() mutable -> std::optional<ScaledDown> {
            for (const QImage& picture : held) {
                // A quit has no use for them; what is under way is counted
                // as ended all the same.
                if (stop->load())
                    return ScaledDown{{}, scaled.items, scaled.from, {}};
                scaled.pictures << Spread::releasedPicture(picture);
            }
            return scaled;
        },
        // Nothing scaled: the items keep what they hold until the spread
        // is released again.
        [scaled]() -> std::optional<ScaledDown> { return ScaledDown{scaled.spread, scaled.items, scaled.from, {}}; },
        [self](ScaledDown done) {
            if (self)
                self->takeScaledDown(done);
        },
        kBeforeDecodes);
}

void EditorPictures::takeScaledDown(const ScaledDown& scaled)
{
    --m_scalingDown;
    // Scaled or not, these items may be sent again; with nothing under way
    // no entry is left, not even one of an item gone meanwhile.
    for (qsizetype i = 0; i < scaled.items.size() && i < scaled.from.size(); ++i)
        if (const LayerPtr item = scaled.items.at(i).lock()) {
            const auto under = m_beingScaled.constFind(item.get());
            if (under != m_beingScaled.constEnd() && under->second == scaled.from.at(i))
                m_beingScaled.erase(under);
        }
    if (m_scalingDown == 0)
        m_beingScaled.clear();
    const std::shared_ptr<Spread> spread = scaled.spread.lock();
    if (!spread || kept(spread))
        return;
    // Only the items the spread still holds, showing the picture that was
    // scaled (a photo moved to the spread shown keeps its pixels).
    QSet<const Layer*> onSpread;
    for (const ZeelGroupPtr& group : spread->ZeelGroups)
        if (group && group->baseLayer)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                onSpread.insert(item.get());
    if (spread->BGimage)
        onSpread.insert(spread->BGimage.get());
    for (qsizetype i = 0; i < scaled.pictures.size() && i < scaled.items.size(); ++i) {
        const LayerPtr item = scaled.items.at(i).lock();
        if (item && onSpread.contains(item.get()) && item->origPicture().cacheKey() == scaled.from.at(i))
            Spread::takeReleased(*item, scaled.pictures.at(i));
    }
}

void EditorPictures::refresh()
{
    plan(true);
}

bool EditorPictures::putOffWhileAnswering(std::function<void()> then)
{
    if (!GuiGiveWay::answering())
        return false;
    // Held by each plan put off, and let go as it runs or is dropped
    // unrun: the pictures are not settled while one waits.
    std::shared_ptr<const bool> putOff = m_refreshPutOff.lock();
    if (!putOff) {
        putOff = std::make_shared<const bool>(true);
        m_refreshPutOff = putOff;
    }
    GuiGiveWay::whenDone([pictures = QPointer<EditorPictures>(this), putOff, then = std::move(then)]() mutable {
        putOff.reset();
        if (pictures)
            then();
    });
    return true;
}

void EditorPictures::planAskedLater()
{
    // Asked while a long drawing lets the window answer: planned once the
    // spread it draws is whole.
    if (putOffWhileAnswering([this] { planAskedLater(); }))
        return;
    const bool reload = std::exchange(m_reloadLater, false);
    const bool planned = std::exchange(m_planLater, false);
    const bool neighbours = std::exchange(m_laterWithNeighbours, false);
    if (reload)
        planReload();
    if (planned)
        plan(neighbours);
}

void EditorPictures::plan(bool neighbours)
{
    // Asked while a long drawing lets the window answer: planned once the
    // spread it draws is whole.
    if (putOffWhileAnswering([this, neighbours] { plan(neighbours); }))
        return;
    // A plan still to come covers no more than this one does now (it is
    // dropped), unless it takes the neighbours and this one does not.
    if (neighbours || !m_laterWithNeighbours) {
        m_planLater = false;
        m_laterWithNeighbours = false;
        if (!m_reloadLater)
            m_refreshLater.stop();
    }
    const std::shared_ptr<Spread> shown = m_shown.lock();
    if (!shown)
        return;
    ask(shown, 0);
    dispatch();
    // The neighbours are planned once the spread shown has been painted:
    // their plan is no part of the click that showed it.
    if (!neighbours || m_neighboursAsked)
        return;
    m_neighboursAsked = true;
    QTimer::singleShot(0, this, [this, generation = m_generation] {
        // A plan of an album that went leaves the flag to the album open
        // now (forget() lowered it).
        if (generation != m_generation)
            return;
        m_neighboursAsked = false;
        const std::shared_ptr<Spread> spread = m_shown.lock();
        FolvaneProject* album = m_host.album ? m_host.album() : nullptr;
        const qsizetype here = spread && album ? album->Spreads.indexOf(spread) : -1;
        if (here < 0)
            return;
        if (here + 1 < album->Spreads.size())
            ask(album->Spreads.at(here + 1), 1);
        if (here - 1 >= 0)
            ask(album->Spreads.at(here - 1), 2);
        dispatch();
    });
}

void EditorPictures::refreshSoon()
{
    m_planLater = true;
    m_laterWithNeighbours = true;
    if (!m_refreshLater.isActive())
        m_refreshLater.start();
}

void EditorPictures::refreshShownSoon()
{
    m_planLater = true;
    if (!m_refreshLater.isActive())
        m_refreshLater.start();
}

void EditorPictures::reloadShown()
{
    m_reloadLater = true;
    if (!m_refreshLater.isActive())
        m_refreshLater.start();
}

void EditorPictures::planReload()
{
    const std::shared_ptr<Spread> shown = m_shown.lock();
    if (!shown)
        return;
    QList<LayerPtr> items;
    for (const ZeelGroupPtr& group : shown->ZeelGroups)
        if (group && group->baseLayer)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (item && SpreadItems::isImageItem(*item))
                    items << item;
    if (shown->BGimage && SpreadItems::isImageItem(*shown->BGimage) && !shown->BGimage->ImagePath.isEmpty())
        items << shown->BGimage;
    // Each at the size the canvas needs, as showing the spread decodes it: a
    // group of many photos holds no more after a save than before it.
    QHash<const Layer*, CanvasPictureNeeds::Need> needs;
    if (m_host.canvasScale)
        for (const CanvasPictureNeeds::Need& need : CanvasPictureNeeds::of(*shown, m_host.canvasScale()))
            if (need.item)
                needs.insert(need.item.get(), need);
    QList<Request> reloads;
    for (const LayerPtr& item : items) {
        m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                       [&item](const Request& r) { return r.item.lock() == item; }),
                        m_waiting.end());
        const CanvasPictureNeeds::Need need = needs.value(item.get());
        Request request{item, shown, item->ImagePath, need.reduction, need.fit, need.picture, 0, m_generation};
        request.reload = true;
        reloads << request;
    }
    m_waiting = reloads + m_waiting;
    dispatch();
}

void EditorPictures::forget()
{
    ++m_generation;
    m_applyPosted = false;
    m_waiting.clear();
    m_inFlight.clear();
    m_decodesUnderway.clear();
    m_held.clear();
    m_failed.clear();
    m_retry.stop();
    m_refreshLater.stop();
    m_planLater = false;
    m_laterWithNeighbours = false;
    m_reloadLater = false;
    // The neighbours of the spread the next album shows are planned
    // whatever plan was still to run for this one's.
    m_neighboursAsked = false;
    m_shown.reset();
}

bool EditorPictures::settled() const
{
    if (planWaiting())
        return false;
    const std::shared_ptr<Spread> shown = m_shown.lock();
    const auto forShown = [&shown](const Request& r) { return r.spread.lock() == shown; };
    if (std::any_of(m_waiting.cbegin(), m_waiting.cend(), forShown))
        return false;
    if (std::any_of(m_inFlight.cbegin(), m_inFlight.cend(), forShown))
        return false;
    return std::none_of(m_held.cbegin(), m_held.cend(), [&](const Result& r) { return forShown(r.request); });
}

EditorPictures::Pending EditorPictures::pending() const
{
    Pending pending;
    for (qsizetype i = 0; i < m_waiting.size(); ++i)
        if (const LayerPtr item = m_waiting.at(i).item.lock())
            pending.waitingAt.insert(item.get(), i);
    for (qsizetype i = 0; i < m_held.size(); ++i)
        if (const LayerPtr item = m_held.at(i).request.item.lock())
            pending.heldAt.insert(item.get(), i);
    return pending;
}

bool EditorPictures::queued(const Pending& pending, const Layer* item, int reduction, QSize picture) const
{
    // A decode of the same item at this size, or at one larger by no more
    // than the item may hold, is waiting, under way, or done and its result
    // held back until it can be given (0 is "Medium").
    const auto longer = [](QSize size) { return std::max(size.width(), size.height()); };
    const auto covers = [&](const Request& r) {
        if (r.reduction == 0 || reduction == 0 || r.picture.isEmpty() || picture.isEmpty())
            return r.reduction == reduction && r.fit.isEmpty();
        return longer(r.picture) >= longer(picture) && longer(r.picture) * 4 <= longer(picture) * 5;
    };
    if (const auto waiting = pending.waitingAt.constFind(item);
        waiting != pending.waitingAt.constEnd() && covers(m_waiting.at(*waiting)))
        return true;
    if (const auto held = pending.heldAt.constFind(item);
        held != pending.heldAt.constEnd() && covers(m_held.at(*held).request))
        return true;
    const auto found = m_inFlight.constFind(item);
    return found != m_inFlight.constEnd() && covers(*found);
}

void EditorPictures::ask(const std::shared_ptr<Spread>& spread, int rank)
{
    if (!spread || !m_host.canvasScale)
        return;
    // What the items lack, found first: reading a hundred thousand items
    // lets the window answer now and then (GuiGiveWay), and what it answers
    // meanwhile (a decode ended, the next one started) changes the lists
    // looked in below.
    QList<CanvasPictureNeeds::Need> lacking;
    for (const CanvasPictureNeeds::Need& need : CanvasPictureNeeds::of(*spread, m_host.canvasScale()))
        if (need.item && CanvasPictureNeeds::wants(*need.item, need.reduction, need.picture))
            lacking << need;
    // Each item waits for one decode at most: where, for the checks (a
    // spread of thousands of photos is asked for in one pass, not one pass
    // of the lists for each of them). Nothing from here on lets the window
    // answer.
    const Pending waits = pending();
    const QHash<const Layer*, qsizetype>& waitingAt = waits.waitingAt;
    QList<Request> asked;
    QSet<const Layer*> replaced;
    for (const CanvasPictureNeeds::Need& need : std::as_const(lacking)) {
        if (queued(waits, need.item.get(), need.reduction, need.picture)
            || m_failed.contains(need.item->ImagePath.toLower()))
            continue;
        // A missing photo shows the missing-file picture until it is
        // relinked or found again.
        if (need.item->photoMissing())
            continue;
        // A request for the same item at another size is replaced.
        if (waitingAt.contains(need.item.get()))
            replaced.insert(need.item.get());
        asked << Request{need.item, spread, need.item->ImagePath, need.reduction, need.fit, need.picture, rank,
                         m_generation};
    }
    if (asked.isEmpty())
        return;
    if (!replaced.isEmpty())
        m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                       [&replaced](const Request& r) {
                                           const LayerPtr item = r.item.lock();
                                           return item && replaced.contains(item.get());
                                       }),
                        m_waiting.end());
    // After those of the same rank, before the later ones.
    const qsizetype at =
        std::find_if(m_waiting.cbegin(), m_waiting.cend(), [rank](const Request& r) { return r.rank > rank; })
        - m_waiting.cbegin();
    m_waiting = m_waiting.mid(0, at) + asked + m_waiting.mid(at);
}

bool EditorPictures::sameDecode(const Request& a, const Request& b)
{
    // The same file by its very path: two names that differ in case are two
    // files where the file system tells case.
    return a.reduction == b.reduction && a.fit == b.fit && a.generation == b.generation && a.path == b.path;
}

QString EditorPictures::decodeKey(const Request& request)
{
    return request.path + QLatin1Char('|') + QString::number(request.reduction) + QLatin1Char('|')
           + QString::number(request.fit.width()) + QLatin1Char('x') + QString::number(request.fit.height());
}

void EditorPictures::dispatch()
{
    // An item whose decode is under way keeps its request waiting until
    // that decode ends: an edit made meanwhile (a second zoom before the
    // first one's picture came) asked for more pixels than it brings. Each
    // item waits once at most, so what is passed over here is no more than
    // what is under way.
    qsizetype next = 0;
    while (next < m_waiting.size() && m_decodesUnderway.size() < DecodingThreads::pool().maxThreadCount()) {
        const LayerPtr item = m_waiting.at(next).item.lock();
        if (item && m_inFlight.contains(item.get()) && kept(m_waiting.at(next).spread.lock())) {
            ++next;
            continue;
        }
        const Request request = m_waiting.takeAt(next);
        if (!item || !kept(request.spread.lock()))
            continue;
        // Items that show one file at one size wait for one decode: its
        // picture serves them all.
        m_inFlight.insert(item.get(), request);
        const QString key = decodeKey(request);
        if (m_decodesUnderway.contains(key))
            continue;
        m_decodesUnderway.insert(key);
        ++m_started;
        QPointer<EditorPictures> self(this);
        // Read here, as the decode is handed over: the worker never reads
        // the preference store.
        const WorkStop::Signal stop = WorkStop::screenWork();
        TaskMemory::startHandingBack<Result>(
            DecodingThreads::pool(), qApp,
            [request, profile = ImagingPreferences::colorProfile(), stop]() -> std::optional<Result> {
                CanvasDecode::Decoded decoded;
                // A quit has no use for the picture and ends the decode.
                if (!WorkStop::runStoppable(stop, [&] {
                        decoded = CanvasDecode::decode(request.path, request.reduction, request.fit, profile);
                    }))
                    return std::nullopt;
                return Result{request, decoded.picture, decoded.missing, decoded.messages, decoded.fault};
            },
            // The items keep what they show; the photo is named once (a quit
            // wants no word of it).
            [request, stop]() -> std::optional<Result> {
                if (stop->load())
                    return std::nullopt;
                return Result{request, QImage(), false, {}, PhotoFault::None, true};
            },
            [self](Result result) {
                if (self)
                    self->finished(result);
            });
    }
}

void EditorPictures::finished(const Result& result)
{
    if (result.request.generation != m_generation)
        return;
    m_decodesUnderway.remove(decodeKey(result.request));
    const LayerPtr item = result.request.item.lock();
    const auto found = m_inFlight.constFind(item.get());
    if (item && found != m_inFlight.constEnd() && decodeKey(*found) == decodeKey(result.request))
        m_inFlight.remove(item.get());
    m_held.append(result);
    // The items that waited for the same decode take its picture too; what
    // it said is told once.
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        if (sameDecode(*it, result.request)) {
            Result shared = result;
            shared.request = *it;
            shared.messages.clear();
            m_held.append(shared);
            it = m_inFlight.erase(it);
        } else {
            ++it;
        }
    }
    // The results that came meanwhile are applied together, once the events
    // waiting have run: the groups' caches are made again once for them all.
    if (!m_applyPosted) {
        m_applyPosted = true;
        QTimer::singleShot(0, this, [this, generation = m_generation] {
            m_applyPosted = false;
            if (generation == m_generation)
                applyHeld();
        });
    }
    dispatch();
}

void EditorPictures::applyHeld()
{
    if (m_held.isEmpty())
        return;
    if (m_host.busy && m_host.busy()) {
        m_retry.start();
        return;
    }
    QSet<const Layer*> fromNeutral;
    QSet<const Layer*> arrived;
    bool shapesKept = true;
    const QList<Result> held = std::exchange(m_held, {});
    const std::shared_ptr<Spread> shown = m_shown.lock();
    for (const Result& result : held) {
        bool kept = true;
        if (!apply(result, fromNeutral, kept) || result.request.spread.lock() != shown)
            continue;
        if (const LayerPtr item = result.request.item.lock())
            arrived.insert(item.get());
        shapesKept = shapesKept && kept;
    }
    if (arrived.isEmpty())
        return;
    keepInGroupCaches(*shown);
    emit picturesArrived(fromNeutral, arrived, shapesKept);
}

namespace {
// What a layout reads of an item besides its place: a picture that changes
// none of it leaves every item of its group where it stood.
struct LayoutInputs {
    QSizeF crop;
    bool missing = false;
    bool hasPicture = false;
    bool asStored = false;
    bool unknown = false;
    bool operator==(const LayoutInputs&) const = default;
};

LayoutInputs layoutInputsOf(Layer& item)
{
    return LayoutInputs{item.cropShape(), item.photoMissing(), !item.origPicture().isNull(),
                        item.takesShapeAsStored() || item.anotherPictureOfUnknownShape()
                            || item.anotherPictureThanRecorded(),
                        item.shapeUnknown()};
}
} // namespace

bool EditorPictures::apply(const Result& result, QSet<const Layer*>& fromNeutral, bool& shapesKept)
{
    const std::shared_ptr<Spread> spread = result.request.spread.lock();
    const LayerPtr item = result.request.item.lock();
    if (!spread || !item || !kept(spread) || !samePath(item->ImagePath, result.request.path))
        return false;
    // What the load would have told the user, once per file and album.
    for (const QString& message : result.messages)
        MessageSink::showOnce(message);
    if (result.missing) {
        // The item shows the missing-file picture, its crop as read.
        if (item->photoMissing())
            return false;
        if (PicturesAtHand::isNeutral(item->origPicture()))
            fromNeutral.insert(item.get());
        const LayoutInputs before = layoutInputsOf(*item);
        item->markPhotoMissing(result.fault);
        shapesKept = layoutInputsOf(*item) == before;
        return true;
    }
    if (result.picture.isNull()) {
        m_failed.insert(result.request.path.toLower());
        if (result.noMemory)
            MemoryShort::photoNotDrawn(QFileInfo(result.request.path).fileName());
        return false;
    }
    if (!result.request.reload
        && !CanvasPictureNeeds::wants(*item, result.request.reduction, result.picture.size()))
        return false;
    if (PicturesAtHand::isNeutral(item->origPicture()))
        fromNeutral.insert(item.get());
    const LayoutInputs before = layoutInputsOf(*item);
    item->setPwithoutshanking(result.picture);
    item->hasChanged = true;
    shapesKept = layoutInputsOf(*item) == before;
    return true;
}
