#include "output/preview/PreviewRender.h"

#include "app/Answers.h"
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/Layer.h"
#include "model/SpreadItems.h"
#include "model/ZeelGroup.h"
#include "output/PhotosAsFramesDrawn.h"
#include "output/PrintDecodePlan.h"
#include "output/SpreadZeelAlbum.h"
#include "render/RenderCopy.h"
#include "render/RenderSetup.h"

#include <algorithm>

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

void PreviewRender::prepare(QSize size)
{
    if (m_prepared)
        return;
    m_prepared = true;
    const OpenAlbum::StandIn openAlbum(m_openAlbum);
    MessageSink::WarningCollector collector;
    // Loaded once whole, as the zeel run loads a spread (side by side), for
    // what the loading tells: missing files, pixelation, missing profiles.
    // Each photo decodes no larger than the first drawing needs: what the
    // loading tells is measured against each photo's own full size, so it
    // is the print's whatever size the photos were decoded at, and the
    // spread's photos at print size are never all in hand at once.
    {
        if (m_copy->BGimage)
            m_copy->BGimage->printReduction = PrintDecodePlan::backgroundReduction(*m_copy, size);
        const std::unique_ptr<JpegPrefetch::Batch> loads = SpreadZeelAlbum::startLoads(*m_copy, scaleOf(size));
        m_copy->prepareForZeel(true);
    }
    m_warnings = collector.warnings();
    m_warnings.removeDuplicates();
    // The print loading marks a background image only when it loaded.
    m_backgroundMarked = m_copy->BGimage && m_copy->BGimage->shouldSharpen;
    if (m_backgroundMarked)
        m_backgroundHeld = m_backgroundFirst = m_copy->BGimage->printReduction;
    setMarks(false);
    // Every drawing loads each group's photos again as it draws the group.
    PhotosAsFramesDrawn::releasePhotos(*m_copy);
}

double PreviewRender::scaleOf(QSize size) const
{
    if (m_album.width() <= 0 || size.width() <= 0)
        return 1.0;
    return std::min(1.0, double(size.width()) / double(m_album.width()));
}

void PreviewRender::holdBackgroundFor(QSize size)
{
    // A background that did not load keeps the picture the print shows.
    if (!m_backgroundMarked || !m_copy->BGimage)
        return;
    Layer& background = *m_copy->BGimage;
    const int reduction = PrintDecodePlan::backgroundReduction(*m_copy, size);
    // A spread loaded anew during the drawing (PhotosAsFramesDrawn) loads it
    // at this size too.
    background.printReduction = reduction;
    if (reduction == m_backgroundHeld)
        return;
    PictureSource::PrintLoad print;
    print.reduction = reduction;
    m_backgroundHeld = 0;
    const auto loaded = SpreadItems::load(background.ImagePath, QStringLiteral("Full"), true, QStringLiteral("sRGB"), print);
    if (SpreadItems::takeBackgroundLoad(background, loaded))
        m_backgroundHeld = reduction;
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
    prepare(size);
    // Each photo, and the background, decoded no larger than this drawing
    // needs: a picture fitted to the screen never holds photos at print
    // size, and pictures of one size are always drawn from the same decodes.
    PrintDecodePlan::plan(*m_copy, scaleOf(size));
    // The marks go with this one drawing, whatever happens in it.
    struct Marks {
        PreviewRender& render;
        Marks(PreviewRender& r, bool on) : render(r) { render.setMarks(on); }
        ~Marks() { render.setMarks(false); }
    } marks(*this, sharpen);
    // Nothing a drawing says reaches a box: it joins the warnings.
    MessageSink::WarningCollector drawing;
    holdBackgroundFor(size);
    QImage picture;
    {
        // Each group's photos are loaded as it is drawn and go once its
        // frames are made: the preview holds one group's photos beside its
        // pictures, never the whole spread's.
        PhotosAsFramesDrawn watch(*m_copy, PhotosAsFramesDrawn::Loading::EachGroupWhenDrawn, scaleOf(size));
        const FrameWatch::Scope watching(&watch);
        picture = SpreadZeelAlbum::printRegion(*m_copy, size.width(), size.height(), region);
    }
    // The groups' own pictures at print size go too, as a zeel run lets a
    // spread's go once written: the next drawing (other settings, another
    // size) draws every group anew.
    m_copy->buffer = QImage();
    // A background decoded larger than the first drawing's goes with the
    // drawing it was decoded for (the next decodes it again).
    if (m_backgroundHeld != m_backgroundFirst && m_copy->BGimage) {
        m_copy->BGimage->blowAwayPics();
        m_backgroundHeld = 0;
    }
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
