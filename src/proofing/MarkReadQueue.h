#pragma once
// The read marks the photographer set that still have to reach the
// proofing service: the comments whose read flag changed are gathered into
// one form per spread and state, queued, and posted one at a time, the last
// queued first. A new gathering appends to the queue, so forms still waiting
// are never lost; a post goes out only when none is under way. Each form
// keeps the comments it carries, so that a sender can tell what a post that
// failed leaves unmarked on the service.
#include "model/Comment.h"
#include "proofing/GalvoForms.h"

#include <QList>
#include <memory>

class FolvaneProject;

class MarkReadQueue {
public:
    // Gathers the marked comments of the albums (those on the service, their
    // spreads with a service number), clears their marks and appends the
    // read form, then the unread form, of each spread. Comments on albums or
    // spreads not on the service keep their marks.
    void gather(const QList<std::shared_ptr<FolvaneProject>>& albums);
    void gather(FolvaneProject& album);
    // The same for comments of one spread held elsewhere than the album's
    // spreads (a list's own records), by the album's and the spread's
    // numbers on the service; nothing when either is not on it.
    void gather(qint64 albumId, qint64 spreadNumber, const QList<CommentPtr>& comments);

    // The form to post now, taken off the end of the queue, when the queue
    // is not empty and no post is under way; the post then counts as under
    // way until finished() is called.
    std::optional<GalvoRequests::Request> next();

    // What a form marked: the album, read or unread, and its comments.
    struct Marks {
        qint64 albumId = 0;
        bool read = true;
        QList<CommentPtr> comments;
    };
    // The post under way has ended, whatever its outcome; what it carried.
    Marks finished();

    bool posting() const { return m_posting; }
    const QList<GalvoRequests::Request>& waiting() const { return m_forms; }

private:
    QList<GalvoRequests::Request> m_forms;
    QList<Marks> m_marks; // beside each form of m_forms
    Marks m_posted;
    bool m_posting = false;
};
