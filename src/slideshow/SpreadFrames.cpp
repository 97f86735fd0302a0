#include "slideshow/SpreadFrames.h"

#include "app/Exceptions.h"
#include "model/FolvaneProject.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"
#include "render/RenderCopy.h"
#include "render/SpreadPicture.h"
#include "slideshow/FramePictures.h"
#include "prefs/WorkerSettings.h"
#include "slideshow/SlideshowWorkers.h"

#include <QPointer>

SpreadFrames::SpreadFrames(QObject* parent)
    : QObject(parent)
{
}

void SpreadFrames::setTarget(const std::shared_ptr<FolvaneProject>& album, QSizeF box)
{
    if (album == m_album && box == m_box)
        return;
    m_album = album;
    m_box = box;
    clear();
}

void SpreadFrames::clear()
{
    ++m_generation;
    m_ready.clear();
    m_inFlight.clear();
    m_centre = -1;
}

std::optional<QImage> SpreadFrames::ready(qint64 index) const
{
    const auto found = m_ready.constFind(index);
    if (found == m_ready.constEnd())
        return std::nullopt;
    return *found;
}

int SpreadFrames::rendersStarted() const
{
    int total = 0;
    for (int n : m_started)
        total += n;
    return total;
}

void SpreadFrames::keepAround(qint64 index)
{
    m_centre = index;
    for (auto it = m_ready.begin(); it != m_ready.end();) {
        if (it.key() < index - 1 || it.key() > index + 1)
            it = m_ready.erase(it);
        else
            ++it;
    }
}

void SpreadFrames::want(qint64 index)
{
    keepAround(index);
    if (!m_album)
        return;
    for (qint64 i : {index, index + 1, index - 1}) {
        if (i >= 0 && i < m_album->Spreads.size() && !m_ready.contains(i) && !m_inFlight.contains(i))
            start(i);
    }
}

QImage SpreadFrames::render(Spread& copy, QSizeF box)
{
    QImage picture;
    try {
        // Off the GUI thread every load is quiet: a missing image becomes
        // the placeholder and nobody is asked to relocate it. Each photo is
        // decoded no larger than its cell in this frame needs.
        FramePictures::load(copy, box);
        picture = SpreadRender::getPicture(copy, box.width(), box.height(), true, -1, SpreadRender::SpreadPicture, false);
    } catch (const FolvaneException&) {
        picture = QImage();
    } catch (const std::bad_alloc&) {
        picture = QImage();
    }
    // The picture stays ours when the copy lets its working picture go.
    RenderCopy::releasePictures(copy);
    return picture;
}

void SpreadFrames::start(qint64 index)
{
    const SpreadPtr& live = m_album->Spreads.at(index);
    if (!live) {
        m_ready.insert(index, QImage());
        return;
    }
    std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*live);
    m_inFlight.insert(index);
    ++m_started[index];
    const quint64 generation = m_generation;
    const QSizeF box = m_box;
    QPointer<SpreadFrames> self(this);
    // The copy renders against a frame of the album's size that it owns:
    // the worker reads nothing of the album, which the photographer may edit
    // or close meanwhile, and never holds it (an album let go is taken apart
    // from the window, its sockets with it, never at a render's end). Its
    // groups are placed on the album's size read here, on the GUI thread.
    std::shared_ptr<FolvaneProject> frame = RenderCopy::albumFrame(*m_album);
    copy->vqp = frame.get();
    const OpenAlbum::Size placement = RenderCopy::albumSize(*m_album);
    // Drawn with the settings as they are now: the store is the GUI thread's.
    SlideshowWorkers::runHandingBack<QImage>(
        self,
        [frame, copy, box, placement, settings = WorkerSettings::now()] {
            const OpenAlbum::StandIn ownAlbum(placement);
            const WorkerSettings::StandIn asStarted(settings);
            return render(*copy, box);
        },
        // No picture, as a drawing that found no memory gives none.
        [] { return QImage(); },
        [generation, index](SpreadFrames& frames, QImage picture) {
            if (generation != frames.m_generation)
                return;
            frames.m_inFlight.remove(index);
            if (index < frames.m_centre - 1 || index > frames.m_centre + 1)
                return;
            frames.m_ready.insert(index, picture);
            emit frames.arrived(index);
        });
}
