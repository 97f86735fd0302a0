#pragma once
// The recent-albums panel of the home screen: on the left the list of the
// user's recent albums (and the autosave copies on the desktop), on the
// right a card with the selected album's cover, name and details, its
// proofing notifications and the button that opens it; above them the
// list's heading and the new-album button, below the list a browse link
// for a project file on disk.
#include "albums/HomeScreenThreads.h"
#include "editor/pictures/CanvasDecode.h"
#include "model/Comment.h"
#include "model/Layer.h"
#include "proofing/HomeNotifications.h"
#include "proofing/ReadMarkPosts.h"
#include "proofing/UnreadComment.h"

#include <functional>

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>

class ControlAnchors;
class HttpCURLSMBS;
class NotificationList;
class QTimer;
class PreferenceValues;
struct QuietAlbumRead;
class FolvaneProject;
class HomeScreenHost;
class PaintedCanvas;
class Spread;
class QMenu;
class QAction;
class WQListbox;
class ZSButtonIcon;
class ZSButtonPicture;
class ZSLabelHeading;
class ZSLabelLightSmall;

// What a look beside the window found of a listed album's file (it may lie
// on a disk that does not answer): whether a regular file is there, whether
// it opens for reading, and when it last changed.
struct AlbumFileLook {
    bool file = false;
    bool readable = false;
    QDateTime saved;
};

// A photo of the cover's spread, kept on the GUI thread while it is read:
// its read is handed the path, the reduction and the fitted size as values.
struct CoverPhoto {
    std::weak_ptr<Layer> item;
    QString path;
    int reduction = 0; // as CanvasPictureNeeds::Need
    QSize fit;
};

class CCMyAlbums : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 735;
    static constexpr int DesignHeight = 570;

    explicit CCMyAlbums(QWidget* parent = nullptr);
    ~CCMyAlbums() override;

    // The main window; the panel leaves the editor alone without one.
    void setHost(HomeScreenHost* host) { m_host = host; }

    // The album of the selected row (shared with the row), or null (also
    // while that row's album is being read).
    std::shared_ptr<FolvaneProject> cp;
    // The cover: the first spread at the cover's device size, or null.
    QImage cpSpreadPic;
    // True while the card's cover is being made: while the selected row's
    // album or the cover's photos are read (off the GUI thread).
    bool coverPending() const { return m_coverPending || m_cardWaiting; }
    // The pixels of the pictures the last cover was drawn from, all held at
    // once as it was drawn (for tests and benches).
    qint64 coverPixelsRead() const { return m_coverPixelsRead; }
    // Pointer over the album list, in its coordinates; -1 outside it.
    qint64 mX = -1;
    qint64 mY = -1;
    QList<unreadcomment> unreadComments;

    // --- controls
    WQListbox* ListboxMyAlbums() const { return m_list; }
    NotificationList* ListboxAlbumGalvoNotifications() const { return m_notifications; }
    QTimer* TimerUpdateComments() const { return m_timerUpdateComments; }
    PaintedCanvas* Canvas1() const { return m_cover; }
    PaintedCanvas* Canvas2() const { return m_name; }
    ZSLabelLightSmall* ZSLabelLightAlbumCompany() const { return m_details[0]; }
    ZSLabelLightSmall* ZSLabelLightAlbumSize() const { return m_details[1]; }
    ZSLabelLightSmall* ZSLabelLightSpreadCount() const { return m_details[2]; }
    ZSLabelLightSmall* ZSLabelLightModification() const { return m_details[3]; }
    ZSLabelHeading* ZSLabelHeading2() const { return m_notificationsHeading; }
    ZSLabelHeading* ZSLabelHeadingAlbumName() const { return m_hiddenName; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_open; }
    ZSButtonIcon* ZSButtonIcon2() const { return m_new; }
    ZSButtonIcon* ZSButtonIcon3() const { return m_heading; }
    ZSButtonIcon* ZSButtonIconBrowse() const { return m_browse; }
    QWidget* Rectangle1() const { return m_card; }

    // --- the album list
    // Fills the list from the recent projects, newest first, and selects
    // the first row. The rows are there at once; the album behind each is
    // read off the GUI thread and joins its row when read (albumsRead()
    // once all have come). Reads of an earlier fill are dropped.
    void loadAlbums();
    // True while albums of the last fill are still being read.
    bool albumsPending() const { return m_albumReadsLeft > 0; }
    // The project file of a row (its hidden second cell).
    QString rowPath(int row) const;
    // The album read for a row, or null while it is read or when its file
    // could not be read.
    std::shared_ptr<FolvaneProject> rowProject(int row) const;
    // True while the row's album is read.
    bool rowAlbumPending(int row) const;
    void RefreshMyAlbumsRow(qint64 albumId);
    void ListboxMyAlbums_Change();
    void ListboxMyAlbums_ConstructContextualMenu(QMenu& menu);
    void ListboxMyAlbums_ContextualMenuAction(const QAction* item);

    // --- the card
    void loadAlbum();
    // The message of the empty cover box ("File not found" …), empty while
    // a cover is shown or no album is selected.
    QString coverMessage() const;

    // --- opening
    // Opens the selected album once its file is known to open (looked at
    // beside the window); `opened` runs once it is on show.
    void OpenRecentProjectMA(std::function<void()> opened = {});
    void BrowseToOpen();
    void ZSButtonPicture1_Action();

    // Unread comment counts of the account's albums (the proofing service
    // fills them; nothing is asked while no sign-in is stored).
    void loadUnreadComments();
    // A reply of the service came through whole: unread counts that could
    // not be had before are asked for again.
    void serviceAnswered();

    // --- proofing notifications of the selected album
    // The album's approval and its comments, each drawn from memory when
    // the comments were loaded less than two minutes ago.
    void loadApproval();
    void loadComments();
    // Rebuilds the notification list from the selected album.
    void drawComments();
    // Queues the read marks set on the listed albums' comments and posts
    // the first waiting form.
    void updateReadComments();
    // Replies; each is bound to the album it was asked for, and a reply for
    // an album no longer selected changes nothing.
    void SocketGalvoGetComments_Done(const std::shared_ptr<FolvaneProject>& album, const QString& reply);
    void SocketGalvoLoadApproval_Done(const std::shared_ptr<FolvaneProject>& album, const QString& reply);
    void SocketGalvoGetUnreadComments_Done(const QString& reply);
    void TimerUpdateComments_Action();
    void ListboxAlbumGalvoNotifications_CellClick(int row);
    void ListboxAlbumGalvoNotifications_ConstructContextualMenu(QMenu* base);
    void ListboxAlbumGalvoNotifications_ContextualMenuAction(QAction* hitItem);
    void ListboxAlbumGalvoNotifications_DoubleClick();
    // The mark-read forms still waiting.
    const MarkReadQueue& markReadQueue() const { return m_readMarks->queue(); }

    // The clock in seconds the comment cache is measured by (tests set it).
    std::function<double()> nowSeconds;
    // The online test the empty list asks, and why it last failed (tests
    // set them).
    std::function<bool()> isOnline;
    std::function<OnlineTest::Failure()> offlineFailure;

signals:
    void CreateNewProject();
    void OpenProjectStart();
    // Every row of the last fill has its album (or is known to have none);
    // at once for an empty list.
    void albumsRead();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The list goes from sight (another album opened meanwhile, the new
    // album's panel): an opening still looking at its file opens nothing.
    void hideEvent(QHideEvent* event) override;

private:
    // Gives a detail line too long for its width (a maker's long size
    // name) a second line, moving the lines below it down.
    void flowDetailLines();
    void CreateControls();
    bool CellBackgroundPaint(QPainter& g, const QSize& cell, int row);
    bool CellTextPaint(QPainter& g, const QSize& cell, int row, int x, int y);
    void Canvas1_Paint(QPainter& g);
    void Canvas2_Paint(QPainter& g);
    int hoverRow() const;
    void showOpeningFailed();
    // Looks at the file beside the window, then runs `then` with what it
    // found, on the GUI thread while the panel lives. Memory that runs out
    // in the look gives the file as there and readable: what is done with
    // it then says what it finds.
    void lookBesideThen(const QString& path, std::function<void(const AlbumFileLook&)> then);
    // The card's album file is looked at (again): its "saved" line and the
    // message of a cover box without a cover follow what the look finds.
    void lookAtCardFile();
    void showCardLines();
    // The selected row's album file turned out readable: it opens; true
    // once it is on show.
    bool openRowAlbum(const QString& path);
    // Looks at every row's file beside the window, then hands each that is
    // there to the reading threads.
    void readRowAlbums();
    void lookAtRow(const QString& path);
    // The look at a row's file came back: a file that is there is read, a
    // row whose file is not goes.
    void rowLooked(const QString& path, bool file, const QString& copyName);
    void readRowAlbum(quint64 key);
    void rowAlbumRead(quint64 fill, quint64 key, const QuietAlbumRead& read);
    // The card of a row whose album is still read: its name, nothing else,
    // and no message in the cover's box.
    void showCardWaiting(int row);
    // The cover of the card's album: its first spread's photos read on a
    // worker, then the spread drawn.
    void makeCover();
    void coverPhotosRead(quint64 generation, const QList<CanvasDecode::Decoded>& decoded);
    void drawCover();
    // The cover's size in device pixels.
    QSize coverBox() const;

    HomeScreenHost* m_host = nullptr;
    ControlAnchors* m_anchors = nullptr;
    QList<std::shared_ptr<FolvaneProject>> m_rowProjects;
    QList<bool> m_rowReading; // the row's album is still looked at or read
    QList<bool> m_rowLooking; // whether the row's file is there is not known yet
    QList<quint64> m_rowKeys; // each row's own number, which removals leave as it is
    quint64 m_lastRowKey = 0;
    // The files whose look has not come back, from this fill or an earlier
    // one (a disk that does not answer keeps a look for as long).
    QSet<QString> m_looksOut;
    int m_albumReadsLeft = 0;
    // The fill the rows belong to; its readers skip the files of a fill
    // that has been replaced, and hand back only to the current one.
    quint64 m_fill = 0;
    // The settings as they stood when the fill began, which its reads get.
    std::shared_ptr<const PreferenceValues> m_fillSettings;
    // What the rows' reads told, each with its file as read (path, size,
    // last change).
    QSet<QString> m_noticesTold;
    std::shared_ptr<HomeScreenThreads::Receiver> m_rowReads = std::make_shared<HomeScreenThreads::Receiver>();
    // The card waits for the selected row's album.
    bool m_cardWaiting = false;
    // ... and says so: its file's disk has not answered for a moment.
    bool m_cardWaitsForDisk = false;
    // What the look at the card's album file found; none while it looks.
    std::optional<AlbumFileLook> m_cardFile;
    // The look of the card's file now, and whether one is out.
    quint64 m_cardLookRound = 0;
    bool m_cardLookOut = false;
    // The card's file has not answered for a moment.
    bool m_cardFileSlow = false;
    // The last opening asked from the list; a look that comes back for an
    // earlier one opens nothing.
    quint64 m_openRound = 0;
    WQListbox* m_list = nullptr;
    NotificationList* m_notifications = nullptr;
    QTimer* m_timerUpdateComments = nullptr;
    HttpCURLSMBS* m_socketGetComments = nullptr;
    // What became of asking for the shown album's comments.
    HomeNotifications::CommentsFetch m_commentsFetch;
    bool m_socketGetCommentsOut = false; // the shown album's comments are asked for
    HttpCURLSMBS* m_socketLoadApproval = nullptr;
    HttpCURLSMBS* m_socketGetUnread = nullptr;
    // The last unread-counts request brought no counts (the server away or
    // in trouble): the next reply of the service that comes through asks
    // for them again, so the badges follow the server's return.
    bool m_unreadStale = false;
    // The read marks set in the list, on their way to Galvo.
    ReadMarkPosts* m_readMarks = nullptr;
    void readMarksUndone(qint64 albumId, const QList<CommentPtr>& comments);
    void askReadMarksAgain(const QSet<qint64>& albums);
    QWidget* m_card = nullptr;
    PaintedCanvas* m_cover = nullptr;
    PaintedCanvas* m_name = nullptr;
    ZSLabelLightSmall* m_details[4] = {};
    ZSLabelHeading* m_notificationsHeading = nullptr;
    ZSLabelHeading* m_hiddenName = nullptr;
    ZSButtonPicture* m_open = nullptr;
    ZSButtonIcon* m_new = nullptr;
    ZSButtonIcon* m_heading = nullptr;
    ZSButtonIcon* m_browse = nullptr;
    bool m_coverPending = false;
    quint64 m_coverGeneration = 0;
    // The cover's photo reads hand back only to the current generation.
    std::shared_ptr<HomeScreenThreads::Receiver> m_coverReads = std::make_shared<HomeScreenThreads::Receiver>();
    // The copy of the first spread the cover is drawn from, while its
    // photos are read.
    std::shared_ptr<Spread> m_coverSpread;
    // Its photos being read, in the order of their reads.
    QList<CoverPhoto> m_coverPhotos;
    qint64 m_coverPixelsRead = 0;
};
