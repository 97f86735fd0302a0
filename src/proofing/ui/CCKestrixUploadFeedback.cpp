// The client's feedback on the proofing panel: the rows of the stored account
// reply and of the older text feed, and the list's click, menu and
// double-click.
#include "proofing/ui/CCKestrixUpload.h"

#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "proofing/FeedbackRows.h"
#include "proofing/GalvoAccount.h"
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
    cp = wm ? wm->currentProject() : nullptr;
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

bool CCKestrixUpload::ListboxAlbumGalvoNotifications_CellClick(int row)
{
    const CommentPtr c = tagComment(m_feedback->RowTag(row));
    if (c && !c->readByP) {
        c->readByP = true;
        c->markdirty = true;
        m_feedback->InvalidateCell(row);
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
