// The client's feedback on the proofing panel: the rows of the stored account
// reply and of the older text feed, and the list's click, menu and
// double-click. A read mark set in the list goes to Galvo at once, as the
// other views' do; one Galvo did not take shows again as it was.
#include "proofing/ui/CCKestrixUpload.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/FeedbackRows.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/HomeNotifications.h"
#include "proofing/ReadMarkPosts.h"
#include "proofing/ui/FeedbackList.h"
#include "proofing/ui/KestrixHost.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>

namespace {
const QString kMarkUnread = QStringLiteral("Mark as unread");
}

void CCKestrixUpload::addFeedbackRows(const QList<FeedbackRow>& rows)
{
    m_feedback->today = appContext().today;
    for (const FeedbackRow& row : rows)
        m_feedback->AddRow(row);
}

void CCKestrixUpload::loadAlbum()
{
    takeOpenAlbum();
    m_feedback->DeleteAllRows();
    if (!cp)
        return;
    addFeedbackRows(FeedbackRows::loadAlbum(*cp, GalvoAccount::instance().rawAdminJson));
}

void CCKestrixUpload::SocketGalvoGetComments_PageReceived(const QString& content)
{
    if (!cp)
        return;
    addFeedbackRows(
        FeedbackRows::textCommentFeed(*cp, content, QDateTime::currentMSecsSinceEpoch() / 1000.0));
}

QList<CommentPtr> CCKestrixUpload::listedComments() const
{
    QList<CommentPtr> listed;
    for (int row = 0; row < m_feedback->ListCount(); ++row)
        if (const CommentPtr c = tagComment(m_feedback->RowTag(row)))
            listed << c;
    return listed;
}

void CCKestrixUpload::updateReadComments()
{
    if (!cp || cp->GalvoAlbID < 1)
        return;
    // Each record goes with the spread it was listed for.
    const QList<CommentPtr> listed = listedComments();
    for (const auto& spread : cp->Spreads) {
        if (!spread)
            continue;
        QList<CommentPtr> onSpread;
        for (const CommentPtr& c : listed)
            if (c->spreadOrder == spread->Order)
                onSpread << c;
        m_readMarks->queue().gather(cp->GalvoAlbID, spread->GalvoSpreadNumber(), onSpread);
    }
    m_readMarks->post();
}

void CCKestrixUpload::askListedMarksAgain(const QSet<qint64>& albums)
{
    if (!cp || !albums.contains(cp->GalvoAlbID))
        return;
    abandon(m_socketReadMarks, "SocketGalvoReadMarks", &CCKestrixUpload::SocketReadMarks_Done);
    m_socketReadMarks->setProperty("albumId", cp->GalvoAlbID);
    GalvoRequests::post(*m_socketReadMarks, GalvoRequests::albumComments(cp->GalvoAlbID));
}

void CCKestrixUpload::SocketReadMarks_Done(const QString& reply)
{
    const qint64 albumId = m_socketReadMarks ? m_socketReadMarks->property("albumId").toLongLong() : 0;
    if (!cp || cp->GalvoAlbID != albumId)
        return; // another album is open now: its list was built anew
    const QString problem = HomeNotifications::commentsProblem(m_socketReadMarks->reply(), reply, albumId);
    if (!problem.isEmpty()) {
        Answers::notice(QStringLiteral("What Galvo holds could not be asked for: ") + problem
                        + QStringLiteral(". The list shows the comments as you marked them."));
        return;
    }
    if (!FeedbackRows::takeReadMarks(listedComments(), reply).isEmpty())
        m_feedback->viewport()->update();
}

bool CCKestrixUpload::ListboxAlbumGalvoNotifications_CellClick(int row)
{
    const CommentPtr c = tagComment(m_feedback->RowTag(row));
    if (c && !c->readByP) {
        c->readByP = true;
        c->markdirty = true;
        m_feedback->InvalidateCell(row);
        updateReadComments();
    }
    return false;
}

bool CCKestrixUpload::ListboxAlbumGalvoNotifications_ConstructContextualMenu(QMenu* base)
{
    // The selected row counts, not the one under the pointer.
    const int row = m_feedback->ListIndex();
    const CommentPtr c = tagComment(m_feedback->RowTag(row));
    if (c && c->readByP) {
        QAction* item = base->addAction(kMarkUnread);
        item->setData(row);
    }
    return false;
}

bool CCKestrixUpload::ListboxAlbumGalvoNotifications_ContextualMenuAction(QAction* hitItem)
{
    if (!hitItem || hitItem->text() != kMarkUnread)
        return false;
    const int row = hitItem->data().toInt();
    if (const CommentPtr c = tagComment(m_feedback->RowTag(row))) {
        c->readByP = false;
        c->markdirty = true;
        m_feedback->InvalidateCell(row);
        updateReadComments();
    }
    return false;
}

void CCKestrixUpload::ListboxAlbumGalvoNotifications_DoubleClick()
{
    const int row = m_feedback->ListIndex();
    if (row < 0 || row >= m_feedback->ListCount())
        return;
    const CommentPtr c = tagComment(m_feedback->RowTag(row));
    if (!c || !wm || !wm->currentProject())
        return;
    wm->showView(QStringLiteral("Folvane"));
    if (ccZeel* editor = wm->editor()) {
        editor->loadFolvaneProjectCurrentSpread(c->spreadOrder, true);
        editor->setRightPanelState(QStringLiteral("feedback"));
    }
}
