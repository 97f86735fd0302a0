#pragma once
// Read marks whose post brought no confirmation from Galvo, gathered over
// one batch of mark-read posts, and what the photographer is told of them
// once the batch has ended. A post that never reached Galvo (or that a busy
// Galvo turned away) marked nothing: its comments go back to the state they
// had, so that no row and no badge shows a mark the service does not hold.
// A post whose answer was lost may have marked them or not: its album's
// comments and the unread counts are asked of Galvo again.
#include "net/ReplyVerdict.h"
#include "proofing/MarkReadQueue.h"

#include <QList>
#include <QSet>
#include <QString>

class UnconfirmedMarks {
public:
    // One post has ended with this verdict. Returns the comments whose mark
    // was undone (a post that did nothing), each now back in its former
    // state; none for a post that was answered or whose outcome is unknown.
    QList<CommentPtr> take(const MarkReadQueue::Marks& marks, const Net::ReplyVerdict& verdict);

    bool any() const { return !m_undone.cause.isEmpty() || !m_unsure.cause.isEmpty(); }
    // The albums whose comments are to be asked for again.
    const QSet<qint64>& albumsToAsk() const { return m_albumsToAsk; }
    // What the photographer is told: each kind once, its first cause.
    QString text() const;

private:
    struct Kind {
        QString cause; // the first post's; empty: none of this kind
        int comments = 0;
        bool read = false, unread = false;
    };
    static void count(Kind& kind, const MarkReadQueue::Marks& marks, const QString& cause);
    static QString marked(const Kind& kind);

    Kind m_undone; // posts that did nothing
    Kind m_unsure; // posts whose outcome is not told
    QSet<qint64> m_albumsToAsk;
};
