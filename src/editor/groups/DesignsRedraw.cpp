#include "editor/groups/DesignsRedraw.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/HandOff.h"
#include "app/WorkStop.h"
#include "editor/pictures/DecodingThreads.h"
#include "prefs/WorkerSettings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <new>

DesignsRedraw::DesignsRedraw(Taking take, QObject* parent)
    : QObject(parent)
    , m_take(std::move(take))
{
}

void DesignsRedraw::ask()
{
    m_asked = true;
    if (m_underway || m_startPosted)
        return;
    // Not within the caller's own step (a redraw of the canvas): the copy is
    // taken once the events waiting meanwhile have run.
    m_startPosted = true;
    QTimer::singleShot(0, this, [this, generation = m_generation] {
        m_startPosted = false;
        if (generation == m_generation)
            start();
    });
}

void DesignsRedraw::forget()
{
    ++m_generation;
    m_asked = false;
    m_underway = false;
    m_startPosted = false;
}

void DesignsRedraw::start()
{
    if (!m_asked || m_underway)
        return;
    m_asked = false;
    Work work = m_take ? m_take() : Work{};
    if (!work.copy || work.layouts.isEmpty())
        return;
    m_underway = true;
    ++m_started;
    QPointer<DesignsRedraw> self(this);
    const quint64 generation = m_generation;
    struct Drawn {
        QList<DesignCandidates::Candidate> candidates;
        QStringList messages;
    };
    DecodingThreads::run<std::shared_ptr<Drawn>>(
        this,
        [work, stop = WorkStop::screenWork()] {
            auto drawn = std::make_shared<Drawn>();
            // What a drawing would tell (a frame that could not be made) is
            // told on the GUI thread.
            MessageSink::WarningCollector collector(MessageSink::WarningCollector::Kind::Carried);
            // The copy is fitted to the album it was handed with, never read
            // from the live one.
            const OpenAlbum::StandIn album(work.album);
            // A sharpened photo's frame reads the settings the drawing began with.
            const WorkerSettings::StandIn settings(work.settings);
            WorkStop::runStoppable(stop, [&] {
                try {
                    DesignCandidates::shrinkPictures(*work.copy);
                    drawn->candidates = DesignCandidates::render(*work.copy, work.layouts);
                } catch (const FolvaneException&) {
                    drawn->candidates.clear();
                } catch (const std::bad_alloc&) {
                    drawn->candidates.clear();
                }
            });
            drawn->messages = collector.warnings();
            return drawn;
        },
        [self, generation, stamp = work.stamp](std::shared_ptr<Drawn> drawn) {
            if (!self || generation != self->m_generation)
                return;
            self->m_underway = false;
            if (!drawn->candidates.isEmpty())
                emit self->drawn(stamp, drawn->candidates, drawn->messages);
            if (self->m_asked)
                self->ask();
        },
        // Drawn for nothing: the designs grid keeps what it shows and asks
        // again with the next change.
        [] { return std::make_shared<Drawn>(); },
        // Ahead of the decodes waiting: a grid of a few designs takes a few
        // milliseconds, and a spread shown fills it at once rather than after
        // a photo's decode.
        1);
}
