#include "proofing/MarkReadQueue.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"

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
    for (const auto& spread : album.Spreads) {
        if (!spread || spread->GalvoSpreadNumber() < 1)
            continue;
        QList<qint64> read;
        QList<qint64> unread;
        for (const CommentPtr& c : spread->comments) {
            if (!c || !c->markdirty)
                continue;
            c->markdirty = false;
            (c->readByP ? read : unread) << c->id.toLongLong();
        }
        m_forms << GalvoRequests::markComments(album.GalvoAlbID, spread->GalvoSpreadNumber(), read, unread);
    }
}

std::optional<GalvoRequests::Request> MarkReadQueue::next()
{
    if (m_posting || m_forms.isEmpty())
        return std::nullopt;
    m_posting = true;
    return m_forms.takeLast();
}
