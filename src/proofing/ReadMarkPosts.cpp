#include "proofing/ReadMarkPosts.h"

#include "app/Answers.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoRequests.h"

#include <QCoreApplication>

#include <utility>

ReadMarkPosts::ReadMarkPosts(QObject* parent)
    : QObject(parent)
{
}

// The client goes with its owner: a post still out ends on its own, and its
// answer reaches nobody.
ReadMarkPosts::~ReadMarkPosts() = default;

void ReadMarkPosts::handOver()
{
    m_handedOver = true;
    // The application holds it meanwhile, so a quit still ends it.
    setParent(QCoreApplication::instance());
    if (!busy())
        deleteLater();
}

void ReadMarkPosts::post()
{
    const std::optional<GalvoRequests::Request> form = m_queue.next();
    if (!form)
        return;
    if (!m_client) {
        m_client = new HttpCURLSMBS(this);
        connect(m_client, &HttpCURLSMBS::Done, this, &ReadMarkPosts::answered);
    }
    GalvoRequests::post(*m_client, *form);
}

void ReadMarkPosts::answered()
{
    // The answer's words are not read; whether the post reached Galvo and
    // came back whole is. The next waiting form goes out either way.
    const MarkReadQueue::Marks marks = m_queue.finished();
    const Net::ReplyVerdict verdict = GalvoRequests::verdict(m_client ? m_client->reply() : HttpReply{});
    const QList<CommentPtr> putBack = m_unconfirmed.take(marks, verdict);
    if (!putBack.isEmpty())
        emit undone(marks.albumId, putBack);
    post();
    if (m_queue.posting())
        return;
    // The batch has ended: told once, then what may or may not have been
    // marked is asked of Galvo.
    if (m_unconfirmed.any()) {
        const UnconfirmedMarks told = std::exchange(m_unconfirmed, UnconfirmedMarks());
        Answers::notice(told.text());
        if (!told.albumsToAsk().isEmpty())
            emit askAgain(told.albumsToAsk());
    }
    if (m_handedOver && !busy())
        deleteLater();
}
