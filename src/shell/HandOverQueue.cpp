#include "shell/HandOverQueue.h"

#include "app/Answers.h"
#include "app/HandOverMessage.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

HandOverQueue::HandOverQueue(Host host, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &HandOverQueue::openWhatWaits);
    // The next album comes at the next turn of the event loop, so that what
    // the last opening left (a message, a run begun) is seen first.
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &HandOverQueue::openWhatWaits);
}

void HandOverQueue::add(const QStringList& files, int start)
{

    // The desktop's (and the command line's) album is the one it handed
    // over last: one still waiting gives way to it.
    if (start == 0)
        std::erase_if(m_handOvers, [](const HandOver& waiting) { return waiting.start == 0; });
    m_handOvers.push_back({files, start});
}

int HandOverQueue::held() const
{
    return m_held && !m_opening ? waiting() : 0;
}

int HandOverQueue::waiting() const
{
    int count = m_opening ? 1 : 0;
    for (const HandOver& handOver : m_handOvers)
        count += int(handOver.files.size());
    return count;
}

void HandOverQueue::drop()
{
    m_handOvers.clear();
    m_held = false;
    m_retry.stop();
    m_next.stop();
    emit emptied();
}

void HandOverQueue::openSoon()
{
    m_next.start();
}

void HandOverQueue::openWhatWaits()
{
    if (m_opening)
        return; // the album being opened ends its turn first
    if (m_host.ending && m_host.ending()) {
        drop();
        return;
    }
    m_held = true;
    if (!m_host.windowReady || !m_host.windowReady())
        return; // the window asks once it is there
    answerDone();
    // A later start that gave up has said it opened nothing.
    while (!m_handOvers.empty() && m_handOvers.front().start > 0 && m_host.waits
           && !m_host.waits(m_handOvers.front().start))
        m_handOvers.pop_front();
    if (m_handOvers.empty()) {
        m_held = false;
        emit emptied();
        return;
    }
    if (m_host.holds && m_host.holds()) {
        m_retry.start();
        return;
    }
    m_held = false;
    openNext();
}

void HandOverQueue::openNext()
{
    const QString file = m_handOvers.front().files.takeFirst();

    {
        m_opening = true;
        const auto opened = qScopeGuard([this] { m_opening = false; });
        const QFileInfo info(QDir::fromNativeSeparators(file));
        if (!info.isFile())
            Answers::notice(HandOverMessage::missingText(info.absoluteFilePath()));
        else if (m_host.open)
            m_host.open(file);
    }
    // The opening ran events of its own: the program may have begun to end,
    // and more may have come.
    if (m_host.ending && m_host.ending()) {
        drop();
        return;
    }
    answerDone();
    if (m_handOvers.empty())
        emit emptied();
    else
        m_next.start();
}

void HandOverQueue::answerDone()
{
    QList<int> done;
    for (auto it = m_handOvers.begin(); it != m_handOvers.end();) {
        if (it->files.isEmpty()) {
            if (it->start > 0)
                done << it->start;
            it = m_handOvers.erase(it);
        } else {
            ++it;
        }
    }
    for (const int start : done)
        if (m_host.opened)
            m_host.opened(start);
}
