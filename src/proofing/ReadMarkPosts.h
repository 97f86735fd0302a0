#pragma once
// The one way a view of the client's comments (the home screen's card, the
// editor's feedback panel, the proofing window's list) sends the read marks
// the photographer set: gathered into the mark-read queue, posted to Galvo
// one form at a time, each post judged by what came back. A post Galvo did
// not carry out puts its comments back as they were (undone); a post whose
// answer was lost leaves its album to be asked again (askAgain). Once the
// batch has ended, what Galvo did not confirm is told once, with its cause.
#include "model/Comment.h"
#include "proofing/MarkReadQueue.h"
#include "proofing/UnconfirmedMarks.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class HttpCURLSMBS;

class ReadMarkPosts : public QObject {
    Q_OBJECT
public:
    explicit ReadMarkPosts(QObject* parent = nullptr);
    ~ReadMarkPosts() override;

    // The queue the view gathers its marks into; post() then sends them.
    MarkReadQueue& queue() { return m_queue; }
    const MarkReadQueue& queue() const { return m_queue; }
    // Posts the first waiting form when none is out; the rest follow one
    // per answer.
    void post();
    // A form is out, or forms wait.
    bool busy() const { return m_queue.posting() || !m_queue.waiting().isEmpty(); }
    // The view goes while marks are on their way: they still go, are judged
    // and told, apart from it; then the poster goes too (at once when
    // nothing is on its way). Called instead of deleting it.
    void handOver();

signals:
    // A post Galvo did not carry out: these comments of the album show
    // again as they were (each is back in its former state).
    void undone(qint64 albumId, const QList<CommentPtr>& comments);
    // The batch has ended, told: Galvo may or may not hold the marks on
    // these albums, so what it holds is to be asked for again.
    void askAgain(const QSet<qint64>& albums);

private:
    void answered();

    MarkReadQueue m_queue;
    // Marks of the batch under way that Galvo did not confirm.
    UnconfirmedMarks m_unconfirmed;
    QPointer<HttpCURLSMBS> m_client;
    bool m_handedOver = false;
};
