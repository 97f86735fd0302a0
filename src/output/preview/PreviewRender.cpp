#include "output/preview/PreviewRender.h"

#include "app/Answers.h"
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/SpreadItems.h"
#include "model/ZeelGroup.h"
#include "output/PhotosAsFramesDrawn.h"
#include "output/PrintDecodePlan.h"
#include "output/SpreadZeelAlbum.h"
#include "render/RenderCopy.h"
#include "render/RenderSetup.h"

PreviewRender::PreviewRender(Spread& source, QSize album)
    : m_copy(RenderCopy::takeRenderCopy(source))
    , m_album(album)
    , m_openAlbum(OpenAlbum::current())
{
    // Drawn against a frame of the album's size: the worker reads nothing
    // of the album itself.
    if (m_copy->vqp) {
        m_frame = RenderCopy::albumFrame(*m_copy->vqp);
        m_copy->vqp = m_frame.get();
    }
}

PreviewRender::~PreviewRender()
{
    if (m_copy)
        RenderCopy::releasePictures(*m_copy);
}

void PreviewRender::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    const OpenAlbum::StandIn openAlbum(m_openAlbum);
    MessageSink::WarningCollector collector;
    // Loaded once whole, as the zeel run loads a spread (side by side, each
    // photo no larger than its print needs), for what the loading tells:
    // missing files, pixelation, missing profiles.
    {
        const std::unique_ptr<JpegPrefetch::Batch> loads = SpreadZeelAlbum::startLoads(*m_copy);
        m_copy->prepareForZeel(true);
    }
    m_warnings = collector.warnings();
    m_warnings.removeDuplicates();
    // The print loading marks a background image only when it loaded.
    m_backgroundMarked = m_copy->BGimage && m_copy->BGimage->shouldSharpen;
    setMarks(false);
    // Every drawing loads each group's photos again as it draws the group
    // (the background stays loaded).
    PhotosAsFramesDrawn::releasePhotos(*m_copy);
}

void PreviewRender::setMarks(bool sharpen)
{
    // As the print loading marks them: every image item (a layout may
    // replace the item objects, so they are told by their kind).
    for (const ZeelGroupPtr& group : m_copy->ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers)
            if (item)
                item->shouldSharpen = sharpen && SpreadItems::isImageItem(*item);
    }
    if (m_copy->BGimage)
        m_copy->BGimage->shouldSharpen = sharpen && m_backgroundMarked;
}

QImage PreviewRender::draw(QSize size, bool sharpen, const QRect& region)
{
    if (size.width() <= 0 || size.height() <= 0)
        return QImage();
    // Drawn on a worker: placed on the album open when the copy was taken.
    const OpenAlbum::StandIn openAlbum(m_openAlbum);
    prepare();
    // The marks go with this one drawing, whatever happens in it.
    struct Marks {
        PreviewRender& render;
        Marks(PreviewRender& r, bool on) : render(r) { render.setMarks(on); }
        ~Marks() { render.setMarks(false); }
    } marks(*this, sharpen);
    // Nothing a drawing says reaches a box: it joins the warnings.
    MessageSink::WarningCollector drawing;
    QImage picture;
    {
        // Each group's photos are loaded as it is drawn and go once its
        // frames are made: the preview holds one group's photos beside its
        // pictures, never the whole spread's.
        PhotosAsFramesDrawn watch(*m_copy, PhotosAsFramesDrawn::Loading::EachGroupWhenDrawn);
        const FrameWatch::Scope watching(&watch);
        picture = SpreadZeelAlbum::printRegion(*m_copy, size.width(), size.height(), region);
    }
    // The groups' own pictures at print size go too, as a zeel run lets a
    // spread's go once written: the next drawing (other settings, another
    // size) draws every group anew.
    m_copy->buffer = QImage();
    for (const ZeelGroupPtr& group : m_copy->ZeelGroups) {
        if (!group)
            continue;
        group->previewPictureFrame = QImage();
        group->runtimePictureCache.clear();
        if (group->baseLayer)
            group->baseLayer->blowAwayPics();
    }
    for (const QString& line : drawing.warnings())
        if (!m_warnings.contains(line))
            m_warnings << line;
    return picture;
}

QImage PreviewRender::unsharpened(QSize size, const QRect& region)
{
    return draw(size, false, region);
}

QImage PreviewRender::sharpened(QSize size, const Sharpening& settings, const std::atomic<bool>* superseded,
                                const QRect& region)
{
    const GroupHooks::Sharpener sharpen = RenderSetup::sharpenerFor(settings);
    const GroupHooks::SharpenerScope scope([sharpen, superseded](const QImage& frame) {
        if (superseded && superseded->load())
            return frame;
        return sharpen(frame);
    });
    return draw(size, true, region);
}
