#include "output/SpreadZeelAlbum.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "imaging/pipeline/JpegPrefetch.h"
#include "model/FolvaneProject.h"
#include "model/FrameWatch.h"
#include "output/PhotosAsFramesDrawn.h"
#include "model/GroupHooks.h"
#include "model/SpreadItems.h"
#include "model/SpreadPhotos.h"
#include "model/SpreadPlacement.h"
#include "output/PrintDecodePlan.h"
#include "render/RenderCopy.h"
#include "render/SpreadPicture.h"

#include <QSet>

SpreadZeelAlbum::SpreadZeelAlbum(const QList<SpreadPtr>& spreads, Renderer render, qsizetype photoBytes)
    : m_render(std::move(render)), m_photoBytes(photoBytes)
{
    for (const SpreadPtr& spread : spreads) {
        SpreadPtr copy = spread ? RenderCopy::takeRenderCopy(*spread) : SpreadPtr();
        // A spread the editor never showed prints as the canvas would show
        // it: groups held to their page or to the spread are fitted to it as
        // every redraw of the canvas fits them (after a change of album size
        // they wait for that). Before any decode plan reads the frames.
        if (copy)
            SpreadPlacement::fitKeptGroups(*copy);
        // The copies render against a frame of their album's size: the run's
        // thread reads nothing of the album, which may close meanwhile.
        if (copy && copy->vqp) {
            std::shared_ptr<FolvaneProject>& frame = m_frames[copy->vqp];
            if (!frame)
                frame = RenderCopy::albumFrame(*copy->vqp);
            copy->vqp = frame.get();
        }
        if (copy)
            SpreadPhotos::forEach(*copy,
                                  [this](const Layer& item) { m_faultsAtStart.insert(&item, item.photoFault()); });
        m_copies << copy;
        m_names << (copy ? copy->Name() : QString());
    }
}

QImage SpreadZeelAlbum::printPicture(Spread& spread, int width, int height)
{
    // The whole spread at full output size, frames drawn anew, no captions.
    return SpreadRender::getPicture(spread, width, height, true, -1, 0, false);
}

QImage SpreadZeelAlbum::printRegion(Spread& spread, int width, int height, const QRect& region)
{
    return SpreadRender::getRegion(spread, width, height, region, true, -1, 0, false);
}

Spread& SpreadZeelAlbum::copy(int index) const
{
    if (index < 0 || index >= m_copies.size() || !m_copies[index])
        throw NilObjectException(QStringLiteral("The spread is no longer in the run's album."));
    return *m_copies[index];
}

QString SpreadZeelAlbum::spreadName(int index) const
{
    if (index < 0 || index >= m_names.size() || m_names.at(index).isEmpty())
        throw NilObjectException(QStringLiteral("The spread is no longer in the run's album."));
    return m_names.at(index);
}

namespace {
// The full-size loads raising a spread will ask for, started side by side
// ahead of it; a load asked differently simply reads its file itself.
QList<JpegPrefetch::Request> fullSizeLoads(const Spread& spread, const ZeelGroup* only = nullptr)
{
    QList<JpegPrefetch::Request> requests;
    auto request = [&](const QString& file, const QString& target, int reduction, bool colourAfterCut,
                       double rowsFrom, double rowsTo) {
        JpegPrefetch::Request r;
        r.file = file;
        r.size = QStringLiteral("Full");
        r.options.collectWarnings = true;
        r.options.target = target;
        r.options.printReduction = reduction;
        r.options.colourAfterCut = colourAfterCut;
        r.options.printRowsFrom = rowsFrom;
        r.options.printRowsTo = rowsTo;
        requests << r;
    };
    // Asked as the spread's own loads ask them (Spread::prepareForZeel), so
    // that those find these.
    const bool colourAfterCut = GroupHooks::hasColourConverter();
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !group->baseLayer || (only && group.get() != only))
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers)
            if (item && SpreadItems::isImageItem(*item))
                request(item->ImagePath, QStringLiteral("SelectedProfile"), item->printReduction, colourAfterCut,
                        item->printRowsFrom, item->printRowsTo);
    }
    if (!only && spread.BGimage && !spread.BGimage->ImagePath.isEmpty())
        request(spread.BGimage->ImagePath, QStringLiteral("sRGB"), spread.BGimage->printReduction, false, 0, 0);
    return requests;
}
} // namespace

SpreadZeelAlbum::~SpreadZeelAlbum()
{
    dropLoadAhead();
}

std::unique_ptr<JpegPrefetch::Batch> SpreadZeelAlbum::startGroupLoads(const Spread& spread, const ZeelGroup& group)
{
    return std::make_unique<JpegPrefetch::Batch>(fullSizeLoads(spread, &group));
}

void SpreadZeelAlbum::planPrint(Spread& spread, double scale)
{
    // The files as they are now, whatever the album found of them before.
    spread.takePhotoFilesAsTheyAreNow();
    // Each photo decodes no larger than its print needs.
    PrintDecodePlan::plan(spread, scale);
}

std::unique_ptr<JpegPrefetch::Batch> SpreadZeelAlbum::startLoads(Spread& spread, double scale)
{
    planPrint(spread, scale);
    return std::make_unique<JpegPrefetch::Batch>(fullSizeLoads(spread));
}

void SpreadZeelAlbum::loadAhead(int index)
{
    dropLoadAhead();
    Spread& next = copy(index); // throws for a spread that is not there
    m_aheadIndex = index;
    if (m_holdLoadsAhead) {
        // Both spreads' photos at once, while this one is drawn, if the
        // budget holds them: the next one's decodes then share the cores with
        // this one's frames instead of waiting for them.
        planPrint(next);
        if (m_photosInHand + PrintDecodePlan::decodedBytes(next) > m_photoBytes)
            return;
    }
    startLoadAhead();
}

void SpreadZeelAlbum::startLoadAhead()
{
    m_holdLoadsAhead = false;
    if (m_aheadIndex < 0 || m_ahead)
        return;
    try {
        m_ahead = startLoads(copy(m_aheadIndex));
    } catch (const std::exception&) {
        // Nothing lost: that spread's own preparation loads what it needs.
        // (This may run in the middle of another spread's rendering, which
        // must not fail for it.)
        dropLoadAhead();
    }
}

void SpreadZeelAlbum::dropLoadAhead()
{
    m_ahead.reset();
    m_aheadIndex = -1;
}

void SpreadZeelAlbum::prepareForZeel(int index, QStringList& warnings)
{
    m_unloaded = 0;
    m_readOtherwise.clear();
    Spread& spread = copy(index);
    // The loads started ahead for this spread, or its own now; what the
    // spread does not take is dropped when this returns.
    std::unique_ptr<JpegPrefetch::Batch> prefetch;
    if (m_aheadIndex == index) {
        startLoadAhead();
        prefetch = std::move(m_ahead);
        m_aheadIndex = -1;
    } else {
        dropLoadAhead();
        prefetch = startLoads(spread);
    }
    // The next spread's loads wait until this one's photos are frames, unless
    // both spreads' fit the budget.
    m_holdLoadsAhead = true;
    m_photosInHand = PrintDecodePlan::decodedBytes(spread);
    bool whole = true;
    QStringList lines;
    {
        MessageSink::WarningCollector collector;
        whole = spread.prepareForZeel(true, &m_unloaded);
        lines = collector.warnings();
    }
    // What the run found of each photo's file, where the album held it
    // otherwise. Whether a photo whose orientation cannot be read is taken
    // as its file stores it is judged by each group it is in, not by its
    // file: the editor's drawing judges it as the run did.
    SpreadPhotos::forEach(spread, [this](Layer& item) {
        const PhotoFault now = item.photoFault();
        if (now != PhotoFault::NoOrientation && now != m_faultsAtStart.value(&item, now))
            m_readOtherwise.append({item.ImagePath, now, ImageFileSizes::stateOf(item.ImagePath)});
    });
    // A file the spread uses twice is reported once.
    lines.removeDuplicates();
    if (!whole) {
        // The run words the "Zeel Error!" line itself, ahead of the others.
        lines.removeAll(spread.zeelErrorLine());
        warnings << lines;
        throw RuntimeException(spread.zeelErrorLine());
    }
    warnings << lines;
}

// The zeel run's watch: the loads held back for the next spread start once
// the last group's frames are made.
class PrintFrameWatch : public PhotosAsFramesDrawn {
public:
    PrintFrameWatch(SpreadZeelAlbum& album, Spread& spread) : PhotosAsFramesDrawn(spread), m_album(album)
    {
        startWatching();
    }

protected:
    void lastFramesMade() override { m_album.startLoadAhead(); }

private:
    SpreadZeelAlbum& m_album;
};

QImage SpreadZeelAlbum::renderSpread(int index, int width, int height)
{
    if (!m_render)
        throw NilObjectException(QStringLiteral("No spread renderer was given to the zeel run."));
    Spread& spread = copy(index);
    QImage picture;
    try {
        PrintFrameWatch watch(*this, spread);
        const FrameWatch::Scope watching(&watch);
        picture = m_render(spread, width, height);
    } catch (...) {
        startLoadAhead();
        throw;
    }
    startLoadAhead();
    return picture;
}

void SpreadZeelAlbum::restoreForRuntime(int index)
{
    // The copy's full-size pictures go with it.
    if (index >= 0 && index < m_copies.size() && m_copies[index]) {
        RenderCopy::releasePictures(*m_copies[index]);
        m_copies[index].reset();
    }
}
