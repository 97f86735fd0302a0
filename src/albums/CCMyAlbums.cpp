// The recent-albums panel's controls, made in one fixed order; a control
// made later lies above the ones made before it.
#include "albums/CCMyAlbums.h"

#include "albums/AlbumPictures.h"
#include "albums/HomeScreenThreads.h"
#include "albums/HeadingChord.h"
#include "albums/PaintedCanvas.h"
#include "model/FolvaneProject.h"
#include "ui/ControlAnchors.h"
#include "albums/NotificationList.h"
#include "proofing/ProofingSetup.h"
#include "widgets/WQListbox.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLightSmall.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QThreadPool>
#include <QTimer>
#include <QDateTime>

using namespace AlbumPictures;

namespace {
const QColor kCard(0xF2, 0xF2, 0xF2);
const QColor kGround(0xEA, 0xEA, 0xEA);

QWidget* filledRectangle(QWidget* parent, const char* name, const QRect& frame, const QColor& fill)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(frame);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, fill);
    box->setPalette(palette);
    return box;
}
} // namespace

CCMyAlbums::CCMyAlbums(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CCMyAlbums1"));
    resize(DesignWidth, DesignHeight);
    nowSeconds = [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; };
    isOnline = [] { return Proofing::isOnline(); };
    offlineFailure = [] { return Proofing::offlineFailure(); };
    CreateControls();
    m_readMarks = new ReadMarkPosts(this);
    connect(m_readMarks, &ReadMarkPosts::undone, this, &CCMyAlbums::readMarksUndone);
    connect(m_readMarks, &ReadMarkPosts::askAgain, this, &CCMyAlbums::askReadMarksAgain);
    loadAlbums();
}

CCMyAlbums::~CCMyAlbums()
{
    // Files of the list not yet read are left unread, and what a read under
    // way brings is dropped on its thread: it holds only values (its path,
    // the settings it was started with), so nothing waits for it.
    m_rowReads->end();
    m_coverReads->end();
}

void CCMyAlbums::CreateControls()
{
    using namespace Lock;
    m_anchors = new ControlAnchors(this);
    const QSize design(DesignWidth, DesignHeight);
    const auto place = [&](QWidget* w, const char* name, const QRect& frame, unsigned edges) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(frame);
        m_anchors->lock(w, edges, design);
    };

    m_card = filledRectangle(this, "Rectangle1", QRect(320, 104, 395, 395), kCard);
    m_anchors->lock(m_card, Left | Top | Bottom, design);
    m_anchors->watch(m_card);
    const QSize cardDesign(395, 395);
    const auto placeOnCard = [&](QWidget* w, const char* name, const QRect& frame, unsigned edges) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(frame);
        m_anchors->lock(w, edges, cardDesign);
    };

    m_cover = new PaintedCanvas(m_card);
    placeOnCard(m_cover, "Canvas1", QRect(30, 30, 200, 119), Left | Top);
    m_cover->setAttribute(Qt::WA_OpaquePaintEvent);
    m_cover->Paint = [this](QPainter& g) { Canvas1_Paint(g); };

    m_name = new PaintedCanvas(m_card);
    placeOnCard(m_name, "Canvas2", QRect(244, 30, 141, 23), Left | Top);
    m_name->Paint = [this](QPainter& g) { Canvas2_Paint(g); };

    const char* detailNames[] = {"ZSLabelLightAlbumCompany", "ZSLabelLightAlbumSize", "ZSLabelLightSpreadCount",
                                 "ZSLabelLightModification"};
    const char* detailTexts[] = {"Album Company", "Album Size", "Spread Count", "Modified Date"};
    for (int i = 0; i < 4; ++i) {
        m_details[i] = new ZSLabelLightSmall(m_card);
        placeOnCard(m_details[i], detailNames[i], QRect(244, 53 + 16 * i, 143, 20), Left | Top);
        m_details[i]->setText(QString::fromLatin1(detailTexts[i]));
        m_details[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    m_notificationsHeading = new ZSLabelHeading(m_card);
    placeOnCard(m_notificationsHeading, "ZSLabelHeading2", QRect(30, 163, 345, 20), Left | Top);
    m_notificationsHeading->setText(QStringLiteral("Galvorin Notifications"));

    m_notifications = new NotificationList(m_card);
    placeOnCard(m_notifications, "ListboxAlbumGalvoNotifications", QRect(26, 198, 353, 132), Left | Top | Bottom);
    connect(m_notifications, &FeedbackList::CellClick, this, &CCMyAlbums::ListboxAlbumGalvoNotifications_CellClick);
    connect(m_notifications, &FeedbackList::DoubleClick, this,
            &CCMyAlbums::ListboxAlbumGalvoNotifications_DoubleClick);
    connect(m_notifications, &FeedbackList::ConstructContextualMenu, this,
            &CCMyAlbums::ListboxAlbumGalvoNotifications_ConstructContextualMenu);
    connect(m_notifications, &FeedbackList::ContextualMenuAction, this,
            &CCMyAlbums::ListboxAlbumGalvoNotifications_ContextualMenuAction);

    // Read marks set in the list go out 1.5 s after the last one.
    m_timerUpdateComments = new QTimer(this);
    m_timerUpdateComments->setSingleShot(true);
    m_timerUpdateComments->setInterval(1500);
    connect(m_timerUpdateComments, &QTimer::timeout, this, &CCMyAlbums::TimerUpdateComments_Action);

    m_open = new ZSButtonPicture(m_card);
    placeOnCard(m_open, "ZSButtonPicture1", QRect(239, 342, 140, 33), Left | Bottom);
    setOneFace(m_open, namedPicture("itsalbumtime"), kGround);
    connect(m_open, &ZSButtonPicture::Action, this, &CCMyAlbums::ZSButtonPicture1_Action);

    m_heading = new ZSButtonIcon(this);
    place(m_heading, "ZSButtonIcon3", QRect(66, 38, 155, 28), Left | Top);
    setOneFace(m_heading, namedPicture("headingmyalbums"), kGround);
    connect(m_heading, &ZSButtonIcon::Action, this, [] { HeadingChord::headingClicked(); });

    m_new = new ZSButtonIcon(this);
    place(m_new, "ZSButtonIcon2", QRect(639, 30, 56, 48), Left | Top);
    setOneFace(m_new, namedPicture("albumiconsnewalbum"), kGround);
    m_new->setToolTip(QStringLiteral("New album"));
    connect(m_new, &ZSButtonIcon::Action, this, &CCMyAlbums::CreateNewProject);

    m_list = new WQListbox(this);
    place(m_list, "ListboxMyAlbums", QRect(20, 104, 300, 345), Left | Top | Bottom);
    m_list->bgcolor = kGround;
    m_list->selectionColor = kCard;
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setDragEnabled(false);
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    m_list->viewport()->installEventFilter(this);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->CellBackgroundPaint = [this](QPainter& g, const QSize& cell, int row, int) {
        return CellBackgroundPaint(g, cell, row);
    };
    m_list->CellTextPaint = [this](QPainter& g, const QSize& cell, int row, int, int x, int y) {
        return CellTextPaint(g, cell, row, x, y);
    };
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CCMyAlbums::ListboxMyAlbums_Change);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OpenRecentProjectMA(); });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        ListboxMyAlbums_ConstructContextualMenu(menu);
        if (const QAction* chosen = menu.exec(m_list->viewport()->mapToGlobal(at)))
            ListboxMyAlbums_ContextualMenuAction(chosen);
    });

    m_browse = new ZSButtonIcon(this);
    place(m_browse, "ZSButtonIconBrowse", QRect(66, 469, 72, 14), Left | Bottom);
    setOneFace(m_browse, namedPicture("browse"), kGround);
    m_browse->setToolTip(QStringLiteral("Open a project file"));
    connect(m_browse, &ZSButtonIcon::Action, this, &CCMyAlbums::BrowseToOpen);

    QWidget* line = filledRectangle(this, "Rectangle3", QRect(20, 498, 300, 1), kCard);
    m_anchors->lock(line, Left | Bottom, design);

    // Carries the album's name and the heading style the name canvas draws it in.
    m_hiddenName = new ZSLabelHeading(this);
    m_hiddenName->setObjectName(QStringLiteral("ZSLabelHeadingAlbumName"));
    m_hiddenName->setGeometry(788, 146, 151, 20);
    m_hiddenName->setWordWrap(true);
    m_hiddenName->setText(QStringLiteral("Album Name"));
    m_hiddenName->setVisible(false);
    m_hiddenName->ensurePolished();
}

bool CCMyAlbums::eventFilter(QObject* watched, QEvent* event)
{
    if (m_list && watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            mX = at.x();
            mY = at.y();
            m_list->viewport()->repaint();
        } else if (event->type() == QEvent::Leave) {
            mX = -1;
            mY = -1;
            m_list->viewport()->update();
        }
    }
    return QWidget::eventFilter(watched, event);
}
