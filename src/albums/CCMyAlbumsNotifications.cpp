// The home screen's proofing notifications: the selected album's approval
// and comments asked of the service (or drawn from memory for two minutes),
// the unread counts of the account's albums, the read marks the photographer
// sets in the list, and the list's click, menu and double-click.
#include "albums/CCMyAlbums.h"

#include "albums/HomeScreenHost.h"
#include "albums/NotificationList.h"
#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/OnlineTest.h"
#include "model/FolvaneProject.h"
#include "model/SameAlbum.h"
#include "model/Spread.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/HomeNotifications.h"
#include "widgets/WQListbox.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QTimer>

#include <utility>

namespace {

const QString kMarkUnread = QStringLiteral("Mark as unread");

// A new client for the slot; the one it replaces is abandoned (its reply,
// should it still come, reaches nobody).
HttpCURLSMBS* freshClient(HttpCURLSMBS*& slot, QObject* owner)
{
    if (slot) {
        QObject::disconnect(slot, nullptr, owner, nullptr);
        slot->dropWhenDone();
    }
    slot = new HttpCURLSMBS(owner);
    return slot;
}

} // namespace

void CCMyAlbums::loadUnreadComments()
{
    if (!m_host || !m_host->isRegistered())
        return;
    GalvoAccount& account = GalvoAccount::instance();
    // The account's reply has come (this runs after it): a card that waited
    // for it asks for its album now, or says why it cannot.
    if (cp && m_commentsFetch.pending && !account.requestOut() && !m_socketGetCommentsOut) {
        loadApproval();
        loadComments();
    }
    if (!account.AuthenticateGalvo(QString(), false))
        return;
    HttpCURLSMBS* client = freshClient(m_socketGetUnread, this);
    connect(client, &HttpCURLSMBS::Done, this, &CCMyAlbums::SocketGalvoGetUnreadComments_Done);
    GalvoRequests::post(*client, GalvoRequests::unreadCounts(account.GalvoAdminId));
}

// The service is asked about an album only under a valid proofing sign-in;
// without one the list is drawn from what the album holds.
static bool signedIn() { return GalvoAccount::instance().AuthenticateGalvo(QString(), false); }

void CCMyAlbums::loadApproval()
{
    if (!cp)
        return;
    if (HomeNotifications::cacheFresh(*cp, nowSeconds()) || !signedIn()) {
        drawComments();
        return;
    }
    cp->approval = std::make_shared<Approval>();
    const std::shared_ptr<FolvaneProject> album = cp;
    HttpCURLSMBS* client = freshClient(m_socketLoadApproval, this);
    connect(client, &HttpCURLSMBS::Done, this,
            [this, album](const QString& reply) { SocketGalvoLoadApproval_Done(album, reply); });
    GalvoRequests::post(*client, GalvoRequests::approval(cp->GalvoAlbID));
}

void CCMyAlbums::loadComments()
{
    if (!cp)
        return;
    m_commentsFetch = {};
    m_socketGetCommentsOut = false;
    if (HomeNotifications::cacheFresh(*cp, nowSeconds())) {
        // Kept from a reply that listed them, a moment ago.
        m_commentsFetch.answered = true;
        drawComments();
        return;
    }
    if (!signedIn()) {
        // Without the account the service is not asked. While the account
        // is being asked for, nothing is claimed (its reply brings the
        // card back here); when asking for it failed, that is why the
        // comments are not known.
        const GalvoAccount& account = GalvoAccount::instance();
        m_commentsFetch.pending = account.requestOut();
        m_commentsFetch.problem = m_commentsFetch.pending ? QString() : account.lastProblem;
        drawComments();
        return;
    }
    const std::shared_ptr<FolvaneProject> album = cp;
    HttpCURLSMBS* client = freshClient(m_socketGetComments, this);
    connect(client, &HttpCURLSMBS::Done, this,
            [this, album](const QString& reply) { SocketGalvoGetComments_Done(album, reply); });
    m_commentsFetch.pending = true;
    m_socketGetCommentsOut = true;
    GalvoRequests::post(*client, GalvoRequests::albumComments(cp->GalvoAlbID));
}

void CCMyAlbums::SocketGalvoGetComments_Done(const std::shared_ptr<FolvaneProject>& album, const QString& reply)
{
    if (!album || album != cp)
        return; // the photographer has moved on to another album
    m_socketGetCommentsOut = false;
    m_commentsFetch = {};
    const bool taken = HomeNotifications::takeAlbumComments(*album, reply, nowSeconds());
    if (!taken && m_socketGetComments)
        m_commentsFetch.problem =
            HomeNotifications::commentsProblem(m_socketGetComments->reply(), reply, album->GalvoAlbID);
    // A list, or the service's word that the album holds none.
    m_commentsFetch.answered = taken || (m_socketGetComments && m_commentsFetch.problem.isEmpty());
    drawComments();
    if (m_commentsFetch.answered)
        serviceAnswered();
}

void CCMyAlbums::SocketGalvoLoadApproval_Done(const std::shared_ptr<FolvaneProject>& album, const QString& reply)
{
    if (!album || album != cp)
        return;
    HomeNotifications::takeApproval(*album, reply);
    drawComments();
    if (m_socketLoadApproval && GalvoRequests::verdict(m_socketLoadApproval->reply()).answered())
        serviceAnswered();
}

void CCMyAlbums::SocketGalvoGetUnreadComments_Done(const QString& reply)
{
    HomeNotifications::takeUnreadCounts(unreadComments, reply);
    // Counts came only from a whole reply in one of the reply's forms.
    const bool counted = m_socketGetUnread && GalvoRequests::verdict(m_socketGetUnread->reply()).answered()
                         && (GalvoRequests::isWord(reply, QStringLiteral("None Found"))
                             || reply.contains(QStringLiteral("<<endcomment>>"), Qt::CaseInsensitive));
    m_unreadStale = !counted;
    m_list->viewport()->update();
}

void CCMyAlbums::serviceAnswered()
{
    // The service is back after the counts could not be had: the badges
    // are asked for again.
    if (m_unreadStale) {
        m_unreadStale = false;
        loadUnreadComments();
    }
}

void CCMyAlbums::drawComments()
{
    if (!cp)
        return;
    m_notifications->today = appContext().today;
    m_notifications->DeleteAllRows();
    const bool online = isOnline();
    const OnlineTest::Failure offline = !online && offlineFailure ? offlineFailure() : OnlineTest::Failure();
    for (const FeedbackRow& row : HomeNotifications::rows(*cp, online, m_commentsFetch, offline))
        m_notifications->AddRow(row);
}

void CCMyAlbums::updateReadComments()
{
    m_readMarks->queue().gather(m_rowProjects);
    m_readMarks->post();
}

void CCMyAlbums::readMarksUndone(qint64 albumId, const QList<CommentPtr>& comments)
{
    // The rows and the badge show again what Galvo holds.
    for (const CommentPtr& c : comments)
        HomeNotifications::moveUnreadCount(unreadComments, albumId, c->readByP ? -1 : 1);
    RefreshMyAlbumsRow(albumId);
    m_notifications->viewport()->update();
}

void CCMyAlbums::askReadMarksAgain(const QSet<qint64>& albums)
{
    for (const std::shared_ptr<FolvaneProject>& album : m_rowProjects)
        if (album && albums.contains(album->GalvoAlbID))
            for (const auto& spread : album->Spreads)
                if (spread)
                    spread->commentAGE = -1;
    if (cp && albums.contains(cp->GalvoAlbID))
        loadComments();
    loadUnreadComments();
}

void CCMyAlbums::TimerUpdateComments_Action() { updateReadComments(); }

void CCMyAlbums::ListboxAlbumGalvoNotifications_CellClick(int row)
{
    const CommentPtr c = tagComment(m_notifications->RowTag(row));
    if (!c || c->readByP || !cp)
        return;
    c->readByP = true;
    c->markdirty = true;
    m_notifications->InvalidateCell(row);
    HomeNotifications::moveUnreadCount(unreadComments, cp->GalvoAlbID, -1);
    RefreshMyAlbumsRow(cp->GalvoAlbID);
    m_timerUpdateComments->start();
}

void CCMyAlbums::ListboxAlbumGalvoNotifications_ConstructContextualMenu(QMenu* base)
{
    // The selected row counts, not the one under the pointer.
    const int row = m_notifications->ListIndex();
    const CommentPtr c = tagComment(m_notifications->RowTag(row));
    if (c && c->readByP) {
        QAction* item = base->addAction(kMarkUnread);
        item->setData(row);
    }
}

void CCMyAlbums::ListboxAlbumGalvoNotifications_ContextualMenuAction(QAction* hitItem)
{
    if (!hitItem || hitItem->text() != kMarkUnread || !cp)
        return;
    const int row = hitItem->data().toInt();
    const CommentPtr c = tagComment(m_notifications->RowTag(row));
    if (!c)
        return;
    c->readByP = false;
    c->markdirty = true;
    m_notifications->InvalidateCell(row);
    HomeNotifications::moveUnreadCount(unreadComments, cp->GalvoAlbID, 1);
    RefreshMyAlbumsRow(cp->GalvoAlbID);
    m_timerUpdateComments->start();
}

void CCMyAlbums::ListboxAlbumGalvoNotifications_DoubleClick()
{
    const CommentPtr c = tagComment(m_notifications->RowTag(m_notifications->ListIndex()));
    if (!c || !m_host)
        return;
    OpenRecentProjectMA([this, spread = c->spreadOrder] {
        if (m_host)
            m_host->showSpreadFeedback(spread);
    });
}
