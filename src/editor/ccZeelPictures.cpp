// The editor's side of its picture budget: what the decoding needs of the
// panel, and the redraw when decoded pictures arrive for the spread shown.
#include "editor/ccZeel.h"

#include "app/GuiGiveWay.h"
#include "app/MemoryShort.h"
#include "app/PictureMemory.h"
#include "editor/groups/DesignsRedraw.h"
#include "editor/pictures/DecodingThreads.h"
#include "editor/pictures/EditorPictures.h"
#include "editor/pictures/PhotosGone.h"
#include "editor/pictures/PhotosOffTheirCells.h"
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/ImageBrowser.h"
#include "editor/strip/StripThumbnail.h"
#include "editor/preview/PreviewRedraw.h"
#include "editor/preview/CanvasOverlays.h"
#include "editor/preview/PreviewBasics.h"
#include "editor/pointer/CanvasPlacement.h"
#include "render/DesignTimePicture.h"
#include "render/PlacementRepair.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "app/ImageFileSizes.h"
#include "app/LooksBeside.h"
#include "app/TaskMemory.h"
#include "model/LoadsElsewhere.h"
#include "model/ModuleUndoRedo.h"
#include "model/PictureSource.h"
#include "prefs/Preferences.h"

#include "app/Answers.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "imaging/pipeline/Placeholders.h"
#include "model/FolvaneProject.h"
#include "model/LoadsElsewhere.h"
#include "model/SameAlbum.h"
#include "model/Spread.h"
#include "model/SpreadPhotos.h"
#include "model/Layer.h"
#include "model/SpreadItems.h"
#include "render/DisplayFlags.h"

#include <QDir>
#include <QElapsedTimer>
#include <new>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {
// Pictures that arrive within this time are drawn in one redraw.
constexpr int kArrivalRedrawMs = 30;
// The next redraw for pictures that arrive waits at least as long as the
// last one took, up to this: a spread of thousands of photos, whose redraw
// takes tens of milliseconds, leaves the window half its time however fast
// the decodes come, and its decodes' results are taken in between.
constexpr int kLongestArrivalWaitMs = 250;
} // namespace

void ccZeel::connectPictures()
{
    EditorPictures::Host host;
    host.album = [this] { return openProject(); };
    host.canvasScale = [this]() -> double {
        if (currentSpread && currentSpread->spreadRTScale > 0)
            return currentSpread->spreadRTScale;
        // Not drawn yet: the scale the canvas will draw it at.
        const FolvaneProject* album = openProject();
        if (!album || !(album->Width() > 0) || !(album->Height() > 0))
            return 0;
        const QSize box = EditorPreview::previewBox(CanvasPreview()->size(), ModuleImage::Retina);
        return ModuleImage::getAspectRatioWidth(album->Width(), album->Height(), box.width(), box.height())
               / album->Width();
    };
    // A gesture or the crop panel works on the pictures as they are, and so
    // does a long drawing or layout that lets the window answer meanwhile.
    host.busy = [this] {
        return inMouseDown || inMouseDrop || inMouseUp || gettingLayouts || albumRefitting || CCCrop1()->isVisible()
            || GuiGiveWay::underWay();
    };
    m_pictures = new EditorPictures(std::move(host), this);

    m_picturesRedraw = new QTimer(this);
    m_picturesRedraw->setSingleShot(true);
    m_picturesRedraw->setInterval(kArrivalRedrawMs);
    connect(m_pictures, &EditorPictures::picturesArrived, this,
            [this](const QSet<const Layer*>& fromNeutral, const QSet<const Layer*>& arrived, bool shapesKept) {
        m_arrivedSinceDrawn.unite(arrived);
        m_arrivedShapesKept = m_arrivedShapesKept && shapesKept;
        // The designs grid shows the current group alone: only its photos'
        // pictures change what it shows.
        if (!m_picturesRedrawDesigns && !fromNeutral.isEmpty() && currentZG && currentZG->baseLayer)
            for (const LayerPtr& item : currentZG->baseLayer->sublayers)
                if (item && fromNeutral.contains(item.get())) {
                    m_picturesRedrawDesigns = true;
                    break;
                }
        if (!m_picturesRedraw->isActive())
            m_picturesRedraw->start();
    });
    connect(m_picturesRedraw, &QTimer::timeout, this, [this] {
        if (!currentSpread)
            return;
        // A gesture begun since keeps the canvas it draws; a refit under
        // way is drawn once it is whole, and so is a long drawing or layout
        // that lets the window answer meanwhile: its groups stand half laid
        // out.
        if (inMouseDown || inMouseDrop || inMouseUp || albumRefitting || GuiGiveWay::answering()) {
            m_picturesRedraw->start();
            return;
        }
        QElapsedTimer took;
        took.start();
        // Only the cells whose pictures came, where that draws what a whole
        // redraw would; none when the canvas was drawn whole since.
        const QSet<const Layer*> arrived = std::exchange(m_arrivedSinceDrawn, {});
        const bool shapesKept = std::exchange(m_arrivedShapesKept, true);
        // The photos this redraw finds no memory for are told once for all.
        MemoryShort::Gathering notDrawn;
        bool drawnInPlace = false;
        try {
            const PictureMemory::WindowDrawing reusedMemory;
            // As in the whole drawing: a photo whose decode has not yet said
            // what its file is (one telling no frame) is left empty here,
            // never read on this thread.
            const LoadsElsewhere::Scope decodedOnWorkers;
            drawnInPlace = arrived.isEmpty() || (shapesKept && redrawArrivedCells(arrived));
        } catch (const std::bad_alloc&) {
            // The canvas keeps what it showed; the whole redraw below tells
            // what it cannot draw.
            currentPreviewPicture = currentSpread->buffer;
        }
        if (!drawnInPlace) {
            ++m_arrivalsRedrawnWhole;
            DrawPreview(true, -1);
        }
        notDrawn.tell();
        m_picturesRedraw->setInterval(std::clamp(int(took.elapsed()), kArrivalRedrawMs, kLongestArrivalWaitMs));
        // The designs were drawn from neutral cells: they show the photos
        // now, drawn off the GUI thread after the canvas has been painted.
        if (std::exchange(m_picturesRedrawDesigns, false))
            redrawDesignPictures();
    });
}

void ccZeel::reloadShownSpreadPictures()
{
    m_pictures->refresh();
}

void ccZeel::picturesRestored()
{
    if (!currentSpread)
        return;
    m_pictures->show(currentSpread);
    m_pictures->refreshSoon();
}

bool ccZeel::putBackRecordedDesign()
{
    if (!currentSpread || currentSpread->CurrentStateIndex < 0
        || currentSpread->CurrentStateIndex > currentSpread->History.lastIndex())
        return false;
    try {
        return ModuleUndoRedo::loadState(currentSpread->History.at(currentSpread->CurrentStateIndex), *currentSpread);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const FolvaneException&) {
        return false;
    }
}

bool ccZeel::picturesSettled() const
{
    return m_pictures->settled() && arrivalsDrawn() && !m_picturesRedrawDesigns && m_designsRedraw->idle();
}

bool ccZeel::arrivalsDrawn() const
{
    return !m_picturesRedraw->isActive();
}

void ccZeel::tellPhotosFoundFaulty()
{
    const FolvaneProject* album = openProject();
    if (!album || !currentSpread)
        return;
    QList<PhotosGone::FaultyPhoto> found;
    for (const ZeelGroupPtr& group : currentSpread->ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            GuiGiveWay::now(); // a group of a hundred thousand photos
            if (!item || item->photoFault() != PhotoFault::NoOrientation)
                continue;
            const QString key = item->ImagePath.toLower();
            if (m_toldFaulty.contains(key))
                continue;
            m_toldFaulty.insert(key);
            found.append({item->ImagePath, PhotoFault::NoOrientation});
        }
    }
    // Photos shown cut to their cells: each named once too, by what was
    // found of it.
    for (const bool savedOver : {false, true}) {
        QStringList offCells;
        for (const QString& path : PhotosOffTheirCells::of(*currentSpread, savedOver))
            if (!m_toldFaulty.contains(QStringLiteral("cell:") + path.toLower())) {
                m_toldFaulty.insert(QStringLiteral("cell:") + path.toLower());
                offCells << path;
            }
        if (offCells.isEmpty())
            continue;
        const QString notice = savedOver ? PhotosOffTheirCells::savedOverNotice(offCells)
                                         : PhotosOffTheirCells::notice(offCells);
        QTimer::singleShot(0, this, [notice] { MessageSink::showOnce(notice); });
    }
    // Photos of the spread that went after the album opened and were found
    // gone by their loads, not by a look at a picture shown (the spread is
    // shown for the first time, or its photos were read beside it): named
    // once, in the message a redraw gives for photos it finds gone.
    QList<PhotosGone::FaultyPhoto> gone;
    SpreadPhotos::forEach(*currentSpread, [&](Layer& item) {
        if (!item.photoMissing())
            return;
        const QString key = goneKey(item.ImagePath);
        if (m_toldFaulty.contains(key) || !PhotosGone::isGone(item.ImagePath))
            return;
        m_toldFaulty.insert(key);
        const PhotoFault fault = PhotoFaults::ofFile(item.ImagePath);
        gone.append({item.ImagePath, fault == PhotoFault::None ? PhotoFault::Missing : fault});
    });
    if (!gone.isEmpty()) {
        const QString notice = PhotosGone::notice(PhotosGone::placesOf(gone, album->Images, album->Spreads));
        QTimer::singleShot(0, this, [notice] { MessageSink::showOnce(notice); });
    }
    if (found.isEmpty())
        return;
    const QString notice = PhotosGone::notice(PhotosGone::placesOf(found, album->Images, album->Spreads));
    QTimer::singleShot(0, this, [notice] { MessageSink::showOnce(notice); });
}

QString ccZeel::goneKey(const QString& path)
{
    return QStringLiteral("gone:") + path.toLower();
}

void ccZeel::tellShapesNotTold(const QList<std::shared_ptr<Spread>>& spreads)
{
    QStringList untold;
    for (const QString& path : PhotosOffTheirCells::ofSharedShape(spreads))
        if (!m_toldFaulty.contains(QStringLiteral("shape:") + path.toLower())) {
            m_toldFaulty.insert(QStringLiteral("shape:") + path.toLower());
            untold << path;
        }
    if (untold.isEmpty())
        return;
    const QString notice = PhotosOffTheirCells::sharedShapeNotice(untold);
    QTimer::singleShot(0, this, [notice] { MessageSink::showOnce(notice); });
}

void ccZeel::tellPhotosGoneAtOpening(const QList<PhotosGone::FaultyPhoto>& gone)
{
    m_toldFaulty.clear();
    m_photosLookedAt.clear();
    const FolvaneProject* album = openProject();
    if (!album)
        return;
    if (gone.isEmpty())
        return;
    // Missing from the start: a photo whose size is known from earlier in
    // the run would otherwise stand in a neutral cell until its decode, be
    // found gone when its spread is drawn and be named a second time.
    PhotosGone::markMissing(album->Spreads, gone);
    for (const PhotosGone::FaultyPhoto& photo : gone) {
        GuiGiveWay::now();
        m_toldFaulty.insert(goneKey(photo.path));
    }
    // Told over the album drawn, not before it shows (nor while its first
    // showing lets the window answer); not at all when it could not be
    // drawn and the album shown before came back.
    const QString notice = PhotosGone::notice(PhotosGone::placesOf(gone, album->Images, album->Spreads));
    const std::function<void()> tell = [editor = QPointer<ccZeel>(this), notice, opened = SameAlbum(album)] {
        if (editor && opened.is(editor->openProject()))
            MessageSink::showOnce(notice);
    };
    QTimer::singleShot(0, this, [tell] {
        if (GuiGiveWay::answering())
            GuiGiveWay::whenDone(tell);
        else
            tell();
    });
}

void ccZeel::showMissingInStrips(const QStringList& paths)
{
    // The image strip shows the file as missing, as it would on opening.
    ImageBrowser* strip = ImageBrowser1();
    for (const QString& path : paths) {
        const qint64 index = strip->indexOfPath(path);
        if (index < 0)
            continue;
        const WQCellRef& cell = strip->cells.at(index);
        cell->warning = Layer::kFileMissing;
        cell->setThumbnail(ModuleImage::generateLayerMissingPicture(QStringLiteral("Small")));
        cell->cellPictureBuffer = QImage();
    }
    strip->drawBuffer();
    strip->update();
    askThumbnailsOfSpreadsChanged();
}

void ccZeel::askThumbnailsOfSpreadsChanged()
{
    const FolvaneProject* album = openProject();
    if (!album)
        return;
    // Every spread whose pictures of itself went is drawn again in the
    // spread strip.
    CCSpreadSelector* spreads = CCSpreadSelectorUniversal();
    for (const std::shared_ptr<Spread>& spread : album->Spreads)
        if (spread && spread->bufferThumbnail.isNull())
            spreads->askThumbnail(spread);
}

namespace {
// Every photo item the spread shows (its background too), until `each`
// answers false.
template<typename Each>
void forEachPhotoItem(const Spread& spread, const Each& each)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        if (group && group->baseLayer)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (item && !item->ImagePath.isEmpty() && SpreadItems::isImageItem(*item))
                    if (!each(item))
                        return;
    if (spread.BGimage && !spread.BGimage->ImagePath.isEmpty())
        each(spread.BGimage);
}
} // namespace

void ccZeel::photosMayHaveChanged()
{
    m_photosLookedAt.clear();
}

void ccZeel::readPhotosToGiveBackAhead()
{
    if (currentSpread)
        PictureSource::readHeadersAhead(ModuleUndoRedo::filesOnlyRecorded(*currentSpread));
}

bool ccZeel::photosNotLookedAt() const
{
    if (!currentSpread)
        return false;
    bool notLooked = false;
    forEachPhotoItem(*currentSpread, [&](const LayerPtr& item) {
        // An item made since (an undo's, a drop's) may stand where one
        // looked at stood: its record has gone with that one.
        // An item given another file since (a relink, a drop on it) is
        // looked at for that file.
        const auto found = m_photosLookedAt.constFind(item.get());
        notLooked = found == m_photosLookedAt.constEnd() || found->item.lock() != item
                    || found->path.compare(item->ImagePath, Qt::CaseInsensitive) != 0;
        return !notLooked;
    });
    return notLooked;
}

void ccZeel::findPhotosGone(bool everySpread, bool tell, std::function<void()> then)
{
    // What waits for the looks needs looks begun after it asked: one that
    // waits now may have passed a file before it went, or be of the album
    // that was open then. The looks begin again once it answers, one at a
    // time as ever.
    if (then && m_photoLooksWaiting > 0) {
        m_afterPhotoLooks.append([this, everySpread, tell, then = std::move(then)]() mutable {
            findPhotosGone(everySpread, tell, std::move(then));
        });
        return;
    }
    if (then)
        m_afterPhotoLooks.append(std::move(then));
    FolvaneProject* album = openProject();
    if (!album || !currentSpread) {
        runAfterPhotoLooks();
        return;
    }
    forEachPhotoItem(*currentSpread, [this](const LayerPtr& item) {
        m_photosLookedAt.insert(item.get(), LookedAt{item, item->ImagePath});
        return true;
    });
    // Whether a file has gone and whether it was saved over: one look at it,
    // beside the window, for the disk that holds it may not answer; a file
    // whose look still waits is not looked at a second time.
    QList<PhotosGone::ShownPhoto> photos;
    QStringList keys;
    for (PhotosGone::ShownPhoto& photo :
         PhotosGone::shownPhotos(album->Spreads, everySpread ? nullptr : currentSpread.get())) {
        const QString key = photo.path.toLower();
        if (m_photosBeingLooked.contains(key))
            continue;
        m_photosBeingLooked.insert(key);
        keys << key;
        photos.append(std::move(photo));
    }
    if (photos.isEmpty()) {
        runAfterPhotoLooks();
        return;
    }
    ++m_photoLooksWaiting;
    const std::weak_ptr<Spread> shown = everySpread ? std::weak_ptr<Spread>() : std::weak_ptr<Spread>(currentSpread);
    using Looks = QList<PhotosGone::PhotoLook>;
    TaskMemory::startHandingBack<Looks>(
        LooksBeside::apart(), this,
        [photos = std::move(photos)]() -> std::optional<Looks> {
            const ImageFileSizes::OneLookAFile oneLook;
            return PhotosGone::lookAt(photos);
        },
        // Without the memory to look, nothing is marked: the photos keep
        // their state until their next look.
        []() -> std::optional<Looks> { return Looks(); },
        [this, begun = SameAlbum(album), keys, shown, tell](const Looks& looks) {
            for (const QString& key : keys)
                m_photosBeingLooked.remove(key);
            --m_photoLooksWaiting;
            // Marked on the album the look began on only.
            if (begun.is(openProject())) {
                // The spread shown then is marked too where the album no
                // longer lists it.
                const std::shared_ptr<Spread> looked = shown.lock();
                if (markPhotosLooked(looks, looked.get(), tell))
                    DrawPreview(true, -1);
            }
            runAfterPhotoLooks();
        });
}

void ccZeel::runAfterPhotoLooks()
{
    if (m_photoLooksWaiting > 0)
        return;
    for (const std::function<void()>& then : std::exchange(m_afterPhotoLooks, {}))
        then();
}

bool ccZeel::markPhotosLooked(const QList<PhotosGone::PhotoLook>& looks, Spread* looked, bool tell)
{
    FolvaneProject* album = openProject();
    if (!album || looks.isEmpty())
        return false;
    QList<PhotosGone::FaultyPhoto> faulty;
    QStringList savedOver;
    const QStringList gone = PhotosGone::markLooked(album->Spreads, looked, looks, &faulty, &savedOver);
    if (!savedOver.isEmpty()) {
        showSavedOverInStrip(savedOver);
        // Named once: by the drawing that shows each, or by the run about to
        // print them, which names them in its report.
        if (!tell)
            for (const QString& path : savedOver)
                m_toldFaulty.insert(QStringLiteral("cell:") + path.toLower());
        askThumbnailsOfSpreadsChanged();
    }
    if (gone.isEmpty())
        return !savedOver.isEmpty();
    // Named here (or by the run about to print them), not again when their
    // spreads are drawn.
    for (const QString& path : gone)
        m_toldFaulty.insert(goneKey(path));
    showMissingInStrips(gone);
    // The run about to print them names each by its cause in its report.
    if (!tell)
        return true;
    // Told once the redraw that found them is over, in one message, each by
    // the cause its file has; the designs of the current group are drawn
    // again with them missing.
    QList<std::shared_ptr<Spread>> spreadsShown = album->Spreads;
    if (currentSpread && !spreadsShown.contains(currentSpread))
        spreadsShown.append(currentSpread);
    const QString notice = PhotosGone::notice(PhotosGone::placesOf(faulty, album->Images, spreadsShown));
    QTimer::singleShot(0, this, [this, notice] {
        MessageSink::showOnce(notice);
        if (currentZG)
            getPossibleZeellayouts(false, -1, DesignsFill::MayFinishLater);
    });
    return true;
}

void ccZeel::showSavedOverInStrip(const QStringList& paths)
{
    // The image strip's thumbnail is of the file as it was: the one it gives
    // now, decoded on a worker.
    for (const QString& path : paths)
        if (ImageBrowser1()->indexOfPath(path) >= 0)
            decodeStripThumbnailAgain(path);
}

void ccZeel::decodeStripThumbnailAgain(const QString& path, std::function<void()> then)
{
    startFileDecode();
    DecodingThreads::run<StripThumbnail>(
        this, [path] { return loadStripThumbnail(path, QStringLiteral("Medium")); },
        [this, begun = SameAlbum(openProject()), path, then = std::move(then)](StripThumbnail thumb) {
            fileDecodeEnded();
            // Another album opened meanwhile, or the file fails again: the
            // editor's own looks judge it.
            if (!begun.is(openProject()) || !thumb.ok() || thumb.warning == Layer::kFileMissing)
                return;
            if (ImageBrowser1()->indexOfPath(path) >= 0)
                ImageBrowser1()->replaceImage(path, thumb, false);
            if (then)
                then();
        },
        [path] { return stripThumbnailWithoutMemory(path); });
}

bool ccZeel::redrawArrivedCells(const QSet<const Layer*>& arrived)
{
    Spread& spread = *currentSpread;
    // The canvas shows the spread's picture as its last whole drawing left
    // it, at the size it is now, with no overlay drawn from the gestures,
    // the guides or the rulers.
    const Preferences* prefs = appContext().prefs;
    const bool safeGuides
        = prefs && EditorPreview::safeGuidesDrawn(prefs->getValue(QStringLiteral("safeGuidesOn")).toString());
    if (currentPreviewPicture.isNull() || currentPreviewPicture.cacheKey() != spread.buffer.cacheKey()
        || !cropLayerPicture.isNull() || !linesToDraw.isEmpty() || grid || safeGuides || !ModuleImage::DrawPreviewOn
        || m_drawnBox != EditorPreview::previewBox(CanvasPreview()->size(), ModuleImage::Retina)
        || (currentZG && currentZG->hover) || photosNotLookedAt())
        return false;
    // What a whole redraw carries out first, as it does.
    SpreadRender::fitKeptGroupsOnTheCanvas(spread);
    // Each item's cell with a few pixels about it (the missing photo's
    // outline, drawn from the unrounded place) and its warning icon's place.
    const QImage icon = EditorPreview::namedPicture(QStringLiteral("bluewarning"));
    QList<std::pair<ZeelGroup*, QList<QRect>>> areas;
    qsizetype found = 0;
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        // A group kept to or filling its page or the spread has that fit
        // settled again by a whole redraw, from the pictures its photos hold.
        if (!group || !group->baseLayer || group->persistMaxSpread || group->persistMaxPage)
            return false;
        for (const char* which : {"spread", "left", "right"})
            if (group->isFullBleed(QLatin1String(which), 2))
                return false;
        QList<QRect> cells;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item || !arrived.contains(item.get()))
                continue;
            if (!std::isfinite(item->left) || !std::isfinite(item->top) || !std::isfinite(item->Width)
                || !std::isfinite(item->Height) || std::abs(item->left) > 1e6 || std::abs(item->top) > 1e6
                || item->Width > 1e6 || item->Height > 1e6)
                return false;
            const QRect cell(int(item->left), int(item->top), int(std::lround(std::max(item->Width, 1.0))),
                             int(std::lround(std::max(item->Height, 1.0))));
            QRect area = cell.adjusted(-2, -2, 2, 2);
            if (!icon.isNull())
                area |= QRect(int(item->left + item->Width) - icon.width() - 7,
                              int(item->top + item->Height) - icon.height() - 7, icon.width() + 4,
                              icon.height() + 4);
            cells.append(area);
            ++found;
        }
        if (!cells.isEmpty()) {
            if (!SpreadRender::groupPlacementSettled(*group, m_drawnBox.height()))
                return false;
            areas.append({group.get(), cells});
        }
    }
    // An item of no group (the background photo) changes the whole picture.
    if (found != arrived.size())
        return false;
    currentPreviewPicture = QImage();
    QRegion drawn;
    for (const auto& [group, cells] : areas) {
        const std::optional<QList<QRect>> redrawn = SpreadRender::redrawGroupAreas(spread, *group, cells);
        if (!redrawn) {
            currentPreviewPicture = spread.buffer;
            return false;
        }
        for (const QRect& rect : *redrawn)
            drawn += rect;
    }
    // The editor's own marks over those cells, as the whole redraw draws them.
    try {
        EditorPreview::PaintTarget target(&spread.buffer);
        if (!drawn.isEmpty()) {
            target.painter().setClipRegion(drawn);
            EditorPreview::drawWarningMarks(target, currentSpreadGroups(), spread.spreadRTScale, icon, &drawn);
        }
        target.end();
    } catch (const NilObjectException&) {
        currentPreviewPicture = spread.buffer;
        return false;
    }
    currentPreviewPicture = spread.buffer;
    settleSelectionControls();
    m_cellsRedrawnOnArrival += int(arrived.size());
    // Only those rectangles of the canvas are painted again.
    EditorCanvas* canvas = CanvasPreview();
    const QRect target = CanvasPlacement::fit(canvas->width(), canvas->height(), currentPreviewPicture.width(),
                                              currentPreviewPicture.height())
                             .drawRect();
    const double sx = double(target.width()) / std::max(1, currentPreviewPicture.width());
    const double sy = double(target.height()) / std::max(1, currentPreviewPicture.height());
    for (const QRect& rect : drawn)
        canvas->update(QRectF(target.x() + rect.x() * sx, target.y() + rect.y() * sy, rect.width() * sx,
                              rect.height() * sy)
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1));
    tellPhotosFoundFaulty();
    return true;
}
