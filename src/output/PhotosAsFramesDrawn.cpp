#include "output/PhotosAsFramesDrawn.h"

#include "app/Answers.h"
#include "model/GroupDrawnPart.h"
#include "model/Layer.h"
#include "model/PrintCrop.h"
#include "model/Spread.h"
#include "model/SpreadItems.h"
#include "model/ZeelGroup.h"
#include "output/PrintDecodePlan.h"
#include "output/SpreadZeelAlbum.h"

namespace {
bool hasImageItem(const ZeelGroup& group)
{
    if (!group.baseLayer)
        return false;
    for (const LayerPtr& item : group.baseLayer->sublayers)
        if (item && SpreadItems::isImageItem(*item))
            return true;
    return false;
}

// Lets the item's pictures go; pictures loaded again are cut at its crop.
void release(Layer& item)
{
    item.blowAwayPics();
}
} // namespace

PhotosAsFramesDrawn::PhotosAsFramesDrawn(Spread& spread, Loading loading, double planScale)
    : m_spread(spread), m_loading(loading), m_planScale(planScale)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        if (group && hasImageItem(*group))
            m_waiting.insert(group.get());
}

void PhotosAsFramesDrawn::startWatching()
{
    if (m_waiting.isEmpty())
        lastFramesMade();
}

void PhotosAsFramesDrawn::picturesNeeded(ZeelGroup& group)
{
    if (m_loading == Loading::EachGroupWhenDrawn && hasImageItem(group) && !m_released.contains(&group)
        && !m_loaded.contains(&group)) {
        m_loaded.insert(&group);
        // Drawn in part: each photo the part meets is loaded when its frame
        // is drawn (photoWanted), the others never.
        if (GroupDrawnPart::current()) {
            Spread::prepareGroupForZeel(group, true, false);
            return;
        }
        const std::unique_ptr<JpegPrefetch::Batch> loads = SpreadZeelAlbum::startGroupLoads(m_spread, group);
        Spread::prepareGroupForZeel(group, true);
        return;
    }
    if (!m_released.contains(&group))
        return;
    // Drawn again after its photos went (a placement repair changed the
    // spread): the spread is planned and loaded for print anew. Its lines
    // were reported with the first preparation.
    m_released.clear();
    MessageSink::WarningCollector repeated;
    PrintDecodePlan::plan(m_spread, m_planScale);
    m_spread.prepareForZeel(true);
}

void PhotosAsFramesDrawn::photoNeeded(Layer& item)
{
    // Cut at once at the refit it is needed for, as its first print load is
    // (an opaque photo gives an opaque cut), and let go.
    if (Spread::givePrintPicture(item, true, true))
        PrintCrop::cutForPrint(item);
}

void PhotosAsFramesDrawn::photoWanted(Layer& item)
{
    if (m_loading == Loading::EachGroupWhenDrawn)
        Spread::raiseItemForPrint(item, true);
}

void PhotosAsFramesDrawn::picturesTaken(ZeelGroup& group)
{
    // The frames hold what they are drawn from: each photo goes as soon as
    // its frame is drawn from it, not once the whole group's are made.
    releaseItems(group);
}

void PhotosAsFramesDrawn::framesMade(ZeelGroup& group)
{
    if (!hasImageItem(group))
        return;
    releaseItems(group);
    m_waiting.remove(&group);
    if (m_waiting.isEmpty())
        lastFramesMade();
}

void PhotosAsFramesDrawn::releasePhotos(Spread& spread)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        if (group && group->baseLayer)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (item && SpreadItems::isImageItem(*item))
                    release(*item);
}

void PhotosAsFramesDrawn::releaseItems(ZeelGroup& group)
{
    if (!hasImageItem(group) || m_released.contains(&group))
        return;
    for (const LayerPtr& item : group.baseLayer->sublayers)
        if (item && SpreadItems::isImageItem(*item))
            release(*item);
    m_released.insert(&group);
}
