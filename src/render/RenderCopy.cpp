#include "render/RenderCopy.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/Template.h"

namespace {
void releaseLayer(const LayerPtr& layer)
{
    if (!layer)
        return;
    layer->blowAwayPics();
    for (const LayerPtr& item : layer->sublayers)
        releaseLayer(item);
}
} // namespace

std::shared_ptr<Spread> RenderCopy::takeRenderCopy(Spread& source)
{
    std::shared_ptr<Spread> copy = Spread::create(&source);
    for (const ZeelGroupPtr& group : copy->ZeelGroups) {
        if (group && group->t)
            group->t = std::make_shared<Template>(group->t.get());
    }
    copy->dropZone.clear();
    return copy;
}

void RenderCopy::releasePictures(Spread& spread)
{
    spread.buffer = QImage();
    spread.bufferThumbnail = QImage();
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group)
            continue;
        group->previewPictureFrame = QImage();
        group->runtimePictureCache.clear();
        releaseLayer(group->baseLayer);
    }
    releaseLayer(spread.BGimage);
}

OpenAlbum::Size RenderCopy::albumSize(const FolvaneProject& album)
{
    return OpenAlbum::Size{album.Width(), album.Height(), album.Trim, album.DPI};
}

std::shared_ptr<FolvaneProject> RenderCopy::albumFrame(const FolvaneProject& album)
{
    auto frame = std::make_shared<FolvaneProject>();
    frame->setWidth(album.storedWidth());
    frame->setHeight(album.storedHeight());
    frame->Trim = album.Trim;
    frame->DPI = album.DPI;
    return frame;
}
