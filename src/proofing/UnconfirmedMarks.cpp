#include "proofing/UnconfirmedMarks.h"

#include "proofing/GalvoReplies.h"

QList<CommentPtr> UnconfirmedMarks::take(const MarkReadQueue::Marks& marks, const Net::ReplyVerdict& verdict)
{
    QList<CommentPtr> undone;
    if (verdict.answered() || marks.comments.isEmpty())
        return undone;
    if (verdict.unknown()) {
        count(m_unsure, marks, verdict.cause);
        m_albumsToAsk << marks.albumId;
        return undone;
    }
    count(m_undone, marks, verdict.cause);
    // Only a mark still as it was sent goes back: one the photographer has
    // set again since is a mark of its own, waiting to go.
    for (const CommentPtr& c : marks.comments) {
        if (!c || c->readByP != marks.read)
            continue;
        c->readByP = !marks.read;
        undone << c;
    }
    return undone;
}

void UnconfirmedMarks::count(Kind& kind, const MarkReadQueue::Marks& marks, const QString& cause)
{
    if (kind.cause.isEmpty())
        kind.cause = cause;
    kind.comments += marks.comments.size();
    (marks.read ? kind.read : kind.unread) = true;
}

QString UnconfirmedMarks::marked(const Kind& kind)
{
    const QString what = kind.comments == 1 ? QStringLiteral("the comment")
                                            : QString::number(kind.comments) + QStringLiteral(" comments");
    const QString as = kind.read && kind.unread ? QStringLiteral(" as read or unread")
                       : kind.read              ? QStringLiteral(" as read")
                                                : QStringLiteral(" as unread");
    return what + as;
}

QString UnconfirmedMarks::text() const
{
    QStringList told;
    if (!m_undone.cause.isEmpty())
        told << QStringLiteral("Galvo did not mark ") + marked(m_undone) + QStringLiteral(": ") + m_undone.cause
                    + (m_undone.comments == 1 ? QStringLiteral(". It shows as it did before.")
                                              : QStringLiteral(". They show as they did before."));
    if (!m_unsure.cause.isEmpty())
        told << GalvoRequests::didNotSay(QStringLiteral("marked ") + marked(m_unsure), m_unsure.cause)
                    + QStringLiteral(" What Galvo holds is asked for again.");
    return told.join(QLatin1Char(' '));
}
