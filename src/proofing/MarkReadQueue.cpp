#include "proofing/MarkReadQueue.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <utility>

void MarkReadQueue::gather(const QList<std::shared_ptr<FolvaneProject>>& albums)
{
    for (const auto& album : albums)
        if (album)
            gather(*album);
}

void MarkReadQueue::gather(FolvaneProject& album)
{
    if (album.GalvoAlbID < 1)
        return;
    for (const auto& spread : album.Spreads)
        if (spread)
            gather(album.GalvoAlbID, spread->GalvoSpreadNumber(), spread->comments);
}

void MarkReadQueue::gather(qint64 albumId, qint64 spreadNumber, const QList<CommentPtr>& comments)
{
    if (albumId < 1 || spreadNumber < 1)
        return;
    QList<qint64> read;
    QList<qint64> unread;
    Marks readMarks{albumId, true, {}};
    Marks unreadMarks{albumId, false, {}};
    for (const CommentPtr& c : comments) {
        if (!c || !c->markdirty)
            continue;
        c->markdirty = false;
        (c->readByP ? read : unread) << c->id.toLongLong();
        (c->readByP ? readMarks : unreadMarks).comments << c;
    }
    // The forms come read first, each only when it has comments.
    m_forms << GalvoRequests::markComments(albumId, spreadNumber, read, unread);
    if (!read.isEmpty())
        m_marks << readMarks;
    if (!unread.isEmpty())
        m_marks << unreadMarks;
}

std::optional<GalvoRequests::Request> MarkReadQueue::next()
{
    if (m_posting || m_forms.isEmpty())
        return std::nullopt;
    m_posting = true;
    m_posted = m_marks.takeLast();
    return m_forms.takeLast();
}

MarkReadQueue::Marks MarkReadQueue::finished()
{
    m_posting = false;
    return std::exchange(m_posted, Marks());
}
