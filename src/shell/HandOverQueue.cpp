#include "shell/HandOverQueue.h"

#include "app/Answers.h"
#include "app/HandOverMessage.h"
#include "model/ProjectFileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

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

HandOverQueue::HandOver* HandOverQueue::waitingWith(const QString& file)
{
    if (!m_openingFile.isEmpty() && ProjectFileIdentity::sameFile(m_openingFile, file) && !m_handOvers.empty())
        return &m_handOvers.front();
    for (HandOver& handOver : m_handOvers)
        for (const QString& waiting : std::as_const(handOver.files))
            if (ProjectFileIdentity::sameFile(waiting, file))
                return &handOver;
    return nullptr;
}

void HandOverQueue::add(const QStringList& files, int start)
{
    // The desktop's (and the command line's) album is the one it handed
    // over last: one still waiting gives way to it (not one being opened).
    if (start == 0) {
        const size_t from = m_openingFile.isEmpty() ? 0 : 1;
        for (size_t i = from; i < m_handOvers.size(); ++i)
            m_handOvers[i].starts.removeAll(0);
        for (size_t i = m_handOvers.size(); i-- > from;)
            if (m_handOvers[i].starts.isEmpty())
                m_handOvers.erase(m_handOvers.begin() + qsizetype(i));
    }
    HandOver fresh;
    fresh.starts << start;
    cameOverNow(fresh, m_host.albumBeingOpened && m_host.albumBeingOpened());
    bool merged = false;
    for (const QString& file : files) {
        // A file that already waits is one hand-over: whoever asked for it
        // again is answered with it.
        if (HandOver* with = waitingWith(file)) {
            if (!with->starts.contains(start))
                with->starts << start;
            merged = true;
        } else if (!fresh.files.contains(file)) {
            fresh.files << file;
        }
    }
    // A start whose every file already waits is answered with them; one
    // that asks for the window only is answered at the next look.
    if (!fresh.files.isEmpty() || !merged)
        m_handOvers.push_back(std::move(fresh));
}

int HandOverQueue::held() const
{
    return m_held && m_openingFile.isEmpty() ? waiting() : 0;
}

int HandOverQueue::waiting() const
{
    int count = m_openingFile.isEmpty() ? 0 : 1;
    for (const HandOver& handOver : m_handOvers)
        count += int(handOver.files.size());
    return count;
}

QStringList HandOverQueue::filesWaiting() const
{
    QStringList files;
    for (const HandOver& handOver : m_handOvers)
        files << handOver.files;
    return files;
}

void HandOverQueue::setHeld(bool held)
{
    m_held = held;
    if (m_host.waitingHeld)
        m_host.waitingHeld(held ? filesWaiting() : QStringList());
}

void HandOverQueue::drop()
{
    m_handOvers.clear();
    setHeld(false);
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
    if (!m_openingFile.isEmpty())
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
    if (m_host.waits)
        for (HandOver& handOver : m_handOvers)
            handOver.starts.removeIf([this](int start) { return start > 0 && !m_host.waits(start); });
    std::erase_if(m_handOvers, [](const HandOver& handOver) { return handOver.starts.isEmpty(); });
    if (m_handOvers.empty()) {
        setHeld(false);
        emit emptied();
        return;
    }
    if (m_host.holds && m_host.holds()) {
        setHeld(true);
        m_retry.start();
        return;
    }
    setHeld(false);
    openNext();
}

void HandOverQueue::cameOverNow(HandOver& handOver, bool openingUnderway) const
{
    handOver.cameOver = m_host.albumOnShow ? m_host.albumOnShow() : nullptr;
    handOver.shownThen = m_host.albumsShown ? m_host.albumsShown() : 0;
    handOver.openingThen = openingUnderway;
}

bool HandOverQueue::toBeOpened(const QString& file, const HandOver& handOver)
{
    const std::shared_ptr<const void> onShow = m_host.albumOnShow ? m_host.albumOnShow() : nullptr;
    if (!onShow)
        return true;
    // The album on show handed over again is opened again, once asked
    // about (the opening asks).
    if (onShow == handOver.cameOver.lock()
        || (m_host.fileOnShow && ProjectFileIdentity::sameFile(m_host.fileOnShow(), file)))
        return true;
    // The album an opening under way when this came has put on show was
    // chosen before it.
    if (handOver.openingThen && m_host.albumsShown && m_host.albumsShown() == handOver.shownThen + 1)
        return true;
    // The photographer opened another album while this one waited: it does
    // not take that one's place unasked.
    return !m_host.takesThePlaceOfTheAlbumOnShow || m_host.takesThePlaceOfTheAlbumOnShow(file);
}

void HandOverQueue::openNext()
{
    HandOver& next = m_handOvers.front();
    const QString file = next.files.takeFirst();
    {
        m_openingFile = file;
        const auto opened = qScopeGuard([this] { m_openingFile.clear(); });
        const QFileInfo info(QDir::fromNativeSeparators(file));
        if (!info.isFile())
            Answers::notice(HandOverMessage::missingText(info.absoluteFilePath()));
        else if (m_host.open && toBeOpened(file, m_handOvers.front()))
            m_host.open(file);
    }
    // The opening ran events of its own: the program may have begun to end,
    // and more may have come.
    if (m_host.ending && m_host.ending()) {
        drop();
        return;
    }
    // What this queue opened is not an album the photographer opened: the
    // albums still waiting take its place without a further question.
    for (HandOver& handOver : m_handOvers)
        cameOverNow(handOver, false);
    answerDone();
    if (m_handOvers.empty())
        emit emptied();
    else
        m_next.start();
}

void HandOverQueue::answerDone()
{
    // A start is answered once no album it asked for still waits.
    QSet<int> stillWaiting;
    for (const HandOver& handOver : m_handOvers)
        if (!handOver.files.isEmpty())
            for (const int start : handOver.starts)
                stillWaiting.insert(start);
    QList<int> done;
    for (auto it = m_handOvers.begin(); it != m_handOvers.end();) {
        if (it->files.isEmpty()) {
            for (const int start : std::as_const(it->starts))
                if (start > 0 && !stillWaiting.contains(start) && !done.contains(start))
                    done << start;
            it = m_handOvers.erase(it);
        } else {
            ++it;
        }
    }
    for (const int start : done)
        if (m_host.opened)
            m_host.opened(start);
}
