#include "albums/HomeScreenThreads.h"

#include "app/HandOff.h"
#include "app/ThreadsAhead.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

namespace {
QThreadPool* makePool(bool waitAtTheEnd)
{
    auto* p = new QThreadPool;
    p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
    ThreadsAhead::giveWorkerStacks(*p);
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, p, [p, waitAtTheEnd] {
            HandOff::clear(*p);
            if (waitAtTheEnd)
                HandOff::waitForDone(*p);
        });
    return p;
}
} // namespace

QThreadPool& HomeScreenThreads::albumFiles()
{
    static QThreadPool* threads = makePool(false);
    return *threads;
}

QThreadPool& HomeScreenThreads::coverPhotos()
{
    static QThreadPool* threads = makePool(true);
    return *threads;
}

void HomeScreenThreads::Receiver::begin(quint64 round)
{
    const std::lock_guard held(m_lock);
    if (!m_ended)
        m_round = round;
}

void HomeScreenThreads::Receiver::end()
{
    // Waits only for a hand-back being queued at this moment: the
    // application it queues to is still whole until the panel has gone.
    const std::lock_guard held(m_lock);
    m_ended = true;
}

bool HomeScreenThreads::Receiver::current(quint64 round) const
{
    const std::lock_guard held(m_lock);
    return !m_ended && m_round == round;
}

bool HomeScreenThreads::Receiver::handBack(quint64 round, std::function<void()> work)
{
    const std::lock_guard held(m_lock);
    if (m_ended || m_round != round)
        return false;
    HandOff::queue(QCoreApplication::instance(), std::move(work));
    return true;
}

bool HomeScreenThreads::Receiver::send(quint64 round, HandOff::HandBack& back)
{
    const std::lock_guard held(m_lock);
    if (m_ended || m_round != round)
        return false;
    back.send();
    return true;
}
