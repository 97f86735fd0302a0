#include "editor/spreads/SpreadThumbnailQueue.h"

#include "app/GuiGiveWay.h"

#include "render/PlacementRepair.h"

#include "app/Exceptions.h"
#include "app/HandOff.h"
#include "app/TaskMemory.h"
#include "app/ThreadsAhead.h"
#include "editor/pictures/CanvasDecode.h"
#include "editor/pictures/CanvasPictureNeeds.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/OpenAlbum.h"
#include "model/SpreadItems.h"
#include "model/Spread.h"
#include "prefs/WorkerSettings.h"
#include "render/RenderCopy.h"
#include "render/SpreadPicture.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <new>

namespace {
// Render copies taken on the GUI thread in one go.
constexpr int kCopiesAtOnce = 3;
} // namespace

SpreadThumbnailQueue::SpreadThumbnailQueue(QObject* parent)
    : QObject(parent)
    , m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    ThreadsAhead::startAll(*m_pool);
}

SpreadThumbnailQueue::~SpreadThumbnailQueue()
{
    forget(true);
}

int SpreadThumbnailQueue::threadCount() const
{
    return m_pool->maxThreadCount();
}

SpreadThumbnailQueue::Stamp SpreadThumbnailQueue::stampOf(const Spread& spread)
{
    const Color& c = spread.bgColor;
    return Stamp{spread.synchEdits, quint32(c.red) << 24 | quint32(c.green) << 16 | quint32(c.blue) << 8 | quint32(c.alpha)};
}

void SpreadThumbnailQueue::ask(const std::shared_ptr<Spread>& spread, QSize box)
{
    if (!spread || box.isEmpty())
        return;
    // Found through the index, not by a walk: the strip asks for every
    // spread of the album in turn.
    if (const auto earlier = m_waitingOf.constFind(spread.get()); earlier != m_waitingOf.cend())
        m_waiting.remove(*earlier);
    const quint64 sequence = m_nextSequence++;
    m_waiting.insert(sequence, Request{spread, box, stampOf(*spread), sequence, spread.get()});
    m_waitingOf.insert(spread.get(), sequence);
    // Taken up once the asking is over: a whole album asked at once costs the
    // asking click no copy.
    postDispatch();
}

void SpreadThumbnailQueue::postDispatch()
{
    if (m_dispatchPosted)
        return;
    m_dispatchPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_dispatchPosted = false;
        dispatch();
    });
}

void SpreadThumbnailQueue::forget(bool wait)
{
    ++m_generation;
    m_waiting.clear();
    m_waitingOf.clear();
    m_inFlight.clear();
    m_done.clear();
    m_nextToDeliver = m_nextSequence;
    HandOff::clear(*m_pool);
    if (wait)
        HandOff::waitForDone(*m_pool);
}

void SpreadThumbnailQueue::waitForIdle()
{
    HandOff::waitForDone(*m_pool);
}

QImage SpreadThumbnailQueue::render(Spread& copy, QSize box)
{
    // The groups are placed on the copy's own album, whichever album the
    // editor holds by the time this runs: never on the live one, which may be
    // gone (or another one) by then.
    const OpenAlbum::StandIn ownAlbum(copy.vqp ? std::optional(RenderCopy::albumSize(*copy.vqp)) : std::nullopt);
    QImage picture;
    try {
        decodeWhatTheStripLacks(copy, box);
        // Off the GUI thread every load is quiet: a missing image shows its
        // placeholder and nobody is asked to relocate it.
        copy.restoreForRuntime(true, false);
        // The thumbnail shows the spread placed as the canvas will show it.
        picture = SpreadRender::drawPlacedAsOnTheCanvas(copy, [&] {
            return SpreadRender::getPicture(copy, box.width(), box.height(), true, -1, SpreadRender::SpreadPicture,
                                            false);
        });
        // The picture must outlive the copy's working buffer.
        picture = picture.copy();
    } catch (const FolvaneException&) {
        picture = QImage();
    } catch (const std::bad_alloc&) {
        picture = QImage();
    }
    RenderCopy::releasePictures(copy);
    return picture;
}

void SpreadThumbnailQueue::takeStripPictures(Spread& copy)
{
    // A thumbnail needs no more pixels than the image strip's: the strip's
    // pictures (held by the strip anyway, shared, read only) stand in each
    // group's cache, so the worker's restore reads no file for them.
    for (const ZeelGroupPtr& group : copy.ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item || !SpreadItems::isImageItem(*item))
                continue;
            const QImage thumbnail = GroupHooks::stripPicture(item->ImagePath);
            if (!thumbnail.isNull())
                group->runtimePictureCache.append(pictureCache{item->ImagePath, thumbnail});
        }
    }
}

void SpreadThumbnailQueue::decodeWhatTheStripLacks(Spread& copy, QSize box)
{
    // A photo the strip holds no thumbnail of yet (an album just opened: the
    // strip reads them meanwhile) is decoded at what the thumbnail shows of
    // it, a few pixels in a group of a thousand, and not at "Small" with a
    // cut of that: its group's cache takes the decode, so the restore reads
    // no file for it. One decode for each file.
    if (!copy.vqp || !(copy.vqp->Width() > 0) || !(copy.vqp->Height() > 0) || box.isEmpty())
        return;
    QHash<const Layer*, ZeelGroup*> groupOf;
    QSet<QString> held;
    for (const ZeelGroupPtr& group : copy.ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const pictureCache& record : std::as_const(group->runtimePictureCache))
            held.insert(record.path.toLower());
        for (const LayerPtr& item : group->baseLayer->sublayers)
            if (item)
                groupOf.insert(item.get(), group.get());
    }
    const double scale = ModuleImage::getAspectRatioWidth(copy.vqp->Width(), copy.vqp->Height(), box.width(),
                                                          box.height())
                         / copy.vqp->Width();
    QList<CanvasPictureNeeds::Need> needs;
    SpreadRender::drawPlacedAsOnTheCanvas(copy, [&] {
        needs = CanvasPictureNeeds::ofOneDrawing(copy, scale);
        return QImage();
    });
    // The largest picture asked of each file serves every item naming it.
    struct Wanted {
        QString path;
        int reduction = 0;
        QSize fit;
        QList<ZeelGroup*> groups;
    };
    QHash<QString, Wanted> wanted;
    QStringList order;
    for (const CanvasPictureNeeds::Need& need : std::as_const(needs)) {
        ZeelGroup* const group = need.item ? groupOf.value(need.item.get()) : nullptr;
        // A "Medium" load is larger than the restore's.
        if (!group || !SpreadItems::isImageItem(*need.item) || need.item->photoMissing() || need.reduction == 0)
            continue;
        const QString key = need.item->ImagePath.toLower();
        if (held.contains(key))
            continue;
        auto found = wanted.find(key);
        if (found == wanted.end()) {
            order << key;
            found = wanted.insert(key, Wanted{need.item->ImagePath, need.reduction, need.fit, {}});
        } else if (need.reduction < found->reduction
                   || (need.reduction == found->reduction && !found->fit.isEmpty()
                       && (need.fit.isEmpty() || need.fit.width() > found->fit.width()))) {
            found->reduction = need.reduction;
            found->fit = need.fit;
        }
        if (!found->groups.contains(group))
            found->groups << group;
    }
    const QString profile = ImagingPreferences::colorProfile();
    for (const QString& key : std::as_const(order)) {
        const Wanted& want = wanted[key];
        const CanvasDecode::Decoded decoded = CanvasDecode::decode(want.path, want.reduction, want.fit, profile);
        // A file that gives no picture this way is left to the restore.
        if (decoded.picture.isNull() || decoded.missing)
            continue;
        for (ZeelGroup* group : want.groups)
            group->runtimePictureCache.append(pictureCache{want.path, decoded.picture});
    }
}

void SpreadThumbnailQueue::dispatch()
{
    // A copy taken while a long drawing lets the window answer would copy
    // a spread in the middle of its layout: taken once that work has ended.
    if (GuiGiveWay::answering()) {
        GuiGiveWay::whenDone([queue = QPointer<SpreadThumbnailQueue>(this)] {
            if (queue)
                queue->postDispatch();
        });
        return;
    }
    // A few renders ahead of the threads keep them busy; taking every copy
    // at once would hold the GUI thread up on a long album. A few copies are
    // taken at a time, the next few after the events waiting meanwhile (a
    // click, a paint) have run.
    const int limit = threadCount() * 2;
    int taken = 0;
    while (!m_waiting.isEmpty() && m_inFlight.size() < limit) {
        if (taken == kCopiesAtOnce) {
            postDispatch();
            break;
        }
        ++taken;
        const Request request = m_waiting.take(m_waiting.firstKey());
        if (const auto index = m_waitingOf.find(request.key); index != m_waitingOf.end() && *index == request.sequence)
            m_waitingOf.erase(index);
        const std::shared_ptr<Spread> live = request.spread.lock();
        if (!live || !live->vqp)
            continue;
        std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*live);
        takeStripPictures(*copy);
        // The copy renders against a frame of the album's size that it owns:
        // the worker reads the size there, never in the album.
        std::shared_ptr<FolvaneProject> frame = RenderCopy::albumFrame(*live->vqp);
        copy->vqp = frame.get();
        m_inFlight.insert(request.sequence, request);
        const quint64 generation = m_generation;
        QPointer<SpreadThumbnailQueue> self(this);
        // Drawn with the settings as they are now: the store is the GUI
        // thread's.
        TaskMemory::startHandingBack<QImage>(
            *m_pool, qApp,
            [copy, frame, request, settings = WorkerSettings::now()]() -> std::optional<QImage> {
                const WorkerSettings::StandIn asDispatched(settings);
                return render(*copy, request.box);
            },
            // No picture, as a drawing that found no memory gives none.
            [] { return std::optional<QImage>(QImage()); },
            [self, generation, request](QImage picture) {
                if (self)
                    self->finished(generation, request, picture);
            });
    }
    deliverInOrder();
}

void SpreadThumbnailQueue::finished(quint64 generation, const Request& request, const QImage& picture)
{
    if (generation != m_generation)
        return;
    m_inFlight.remove(request.sequence);
    m_done.insert(request.sequence, Result{request, picture});
    deliverInOrder();
    dispatch();
}

void SpreadThumbnailQueue::deliverInOrder()
{
    while (m_nextToDeliver < m_nextSequence) {
        const quint64 next = m_nextToDeliver;
        if (m_done.contains(next)) {
            const Result result = m_done.take(next);
            ++m_nextToDeliver;
            const std::shared_ptr<Spread> spread = result.request.spread.lock();
            if (!spread)
                continue;
            if (!(stampOf(*spread) == result.request.stamp)) {
                // Edited since it was asked: this picture shows the past.
                ask(spread, result.request.box);
                continue;
            }
            const quint64 generation = m_generation;
            emit arrived(spread, result.picture);
            // A receiver may have forgotten everything meanwhile.
            if (generation != m_generation)
                return;
            continue;
        }
        if (m_inFlight.contains(next))
            return;
        if (m_waiting.contains(next))
            return;
        // Replaced or dropped: nothing will come for it.
        ++m_nextToDeliver;
    }
}
