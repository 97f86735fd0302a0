#pragma once
// The read marks the photographer set that still have to reach the
// proofing service: the comments whose read flag changed are gathered into
// one form per spread and state, queued, and posted one at a time, the last
// queued first. A new gathering appends to the queue, so forms still waiting
// are never lost; a post goes out only when none is under way.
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

    // The form to post now, taken off the end of the queue, when the queue
    // is not empty and no post is under way; the post then counts as under
    // way until finished() is called.
    std::optional<GalvoRequests::Request> next();
    // The post under way has ended, whatever its outcome.
    void finished() { m_posting = false; }

    bool posting() const { return m_posting; }
    const QList<GalvoRequests::Request>& waiting() const { return m_forms; }

private:
    QList<GalvoRequests::Request> m_forms;
    bool m_posting = false;
};
