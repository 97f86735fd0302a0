// The proofing panel's controls: the heading row (the client-login button,
// the login/logout link, the busy wheel) and the two faces, each a canvas
// that holds its controls and is placed, shown and hidden whole.
#include "proofing/ui/CCKestrixUpload.h"

#include "net/HTTPSocketVQ.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/ui/FeedbackList.h"
#include "widgets/PictureResources.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WQTextArea.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include <QEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

namespace {

const QColor kFaceBackground(0xF2, 0xF2, 0xF2);
const QColor kHeadingBackground(0xEA, 0xEA, 0xEA);

QWidget* face(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kFaceBackground);
    w->setPalette(p);
    w->setVisible(false);
    return w;
}

CCTextFieldSmall* field(QWidget* parent, const char* name, const QRect& geometry, const QString& cue)
{
    auto* f = new CCTextFieldSmall(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(geometry);
    f->setCueTextDefault(cue);
    return f;
}

WQTextArea* bodyArea(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* t = new WQTextArea(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setGeometry(geometry);
    t->setFrameShape(QFrame::NoFrame);
    t->setAcceptRichText(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return t;
}

ZSPopup* templatePopup(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* p = new ZSPopup(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(geometry);
    p->PopupOptions = [p](QMenu& root) { return root.exec(p->mapToGlobal(QPoint(0, p->height()))); };
    return p;
}

ZSButtonPicture* pictureButton(QWidget* parent, const char* name, const QRect& geometry, const char* picture)
{
    auto* b = new ZSButtonPicture(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    const QImage face = PictureResources::picture(QString::fromLatin1(picture));
    b->pictureUp = face;
    b->pictureHover = face;
    b->pictureDown = face;
    b->setBGColorForStupidWindoze(kFaceBackground);
    b->setState(QStringLiteral("up"));
    return b;
}

ZSLabelHeading* heading(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
{
    auto* l = new ZSLabelHeading(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setText(text);
    return l;
}

} // namespace

CCKestrixUpload::CCKestrixUpload(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CCKestrixUpload"));
    resize(DesignWidth, DesignHeight);
    CreateControls();
}

CCKestrixUpload::~CCKestrixUpload()
{
    // A reply still out must not reach a panel that is gone.
    if (m_socketGetAllData) {
        m_socketGetAllData->disconnect(this);
        m_socketGetAllData.release()->dropWhenDone();
    }
}

void CCKestrixUpload::CreateControls()
{
    CreateNewFace();
    CreateExistingFace();

    m_socketGalvoGetComments = new HTTPSocketVQ(this);
    m_socketGalvoGetComments->setObjectName(QStringLiteral("SocketGalvoGetComments"));
    connect(m_socketGalvoGetComments, &HTTPSocketVQ::PageReceived, this,
            [this](const QString&, int, const InternetHeaders&, const QString& content) {
                SocketGalvoGetComments_PageReceived(content);
            });

    m_link = new ZSLabelLight(this);
    m_link->setObjectName(QStringLiteral("ZSLabelLight1"));
    m_link->setGeometry(465, 39, 200, 28);
    m_link->setAlignment(Qt::AlignCenter);
    m_link->setText(QStringLiteral("Logout of Galvorin"));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setAttribute(Qt::WA_Hover);
    m_link->installEventFilter(this);

    m_heading = new ZSButtonIcon(this);
    m_heading->setObjectName(QStringLiteral("ZSButtonIconHeading"));
    m_heading->setGeometry(15, 38, 158, 28);
    const QImage icon = PictureResources::picture(QStringLiteral("headingalbumgalvo"));
    m_heading->iconPictureUp = icon;
    m_heading->iconPictureHover = icon;
    m_heading->iconPictureDown = icon;
    m_heading->colorUp = kHeadingBackground;
    m_heading->colorHover = kHeadingBackground;
    m_heading->colorDown = kHeadingBackground;
    m_heading->setBGColorForAll(kHeadingBackground);
    m_heading->setState(QStringLiteral("up"));
    m_heading->setToolTip(QStringLiteral("Open the client login page"));
    connect(m_heading, &ZSButtonIcon::Action, this, &CCKestrixUpload::ZSButtonIconHeading_Action);

    newAllDataSocket();

    m_wheel = new ProgressWheel(this);
    m_wheel->setObjectName(QStringLiteral("ProgressWheel1"));
    m_wheel->setGeometry(339, 292, 16, 16);
    m_wheel->setVisible(false);
}

void CCKestrixUpload::CreateNewFace()
{
    m_canvasNew = face(this, "CanvasNew", QRect(827, 0, 695, 463));
    QWidget* f = m_canvasNew;
    m_spreadList = new QListWidget(f);
    m_spreadList->setObjectName(QStringLiteral("Listbox1"));
    m_spreadList->setGeometry(380, 16, 300, 383);
    m_spreadList->setFrameShape(QFrame::NoFrame);
    m_spreadList->setIconSize(QSize(200, 70));
    m_spreadList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_popup1 = templatePopup(f, "ZSPopup1", QRect(15, 243, 260, 23));
    m_body = bodyArea(f, "TextAreaBody", QRect(15, 319, 260, 82));
    m_cancelNew = pictureButton(f, "ZSButtonPicture4", QRect(408, 416, 120, 33), "greycancel");
    connect(m_cancelNew, &ZSButtonPicture::Action, this, &CCKestrixUpload::ZSButtonPicture4_Action);
    heading(f, "ZSLabelHeading1", QRect(15, 20, 280, 20), QStringLiteral("Upload Your Album"));
    m_clientPassword = field(f, "TextFieldClientPassword", QRect(15, 170, 260, 23), QStringLiteral("Client Password"));
    m_clientEmail = field(f, "TextFieldClientEmail", QRect(15, 132, 260, 23), QStringLiteral("Client Email"));
    m_clientName = field(f, "TextFieldClientName", QRect(15, 94, 260, 23), QStringLiteral("Client Name"));
    m_albumName = field(f, "TextFieldAlbumName", QRect(15, 57, 260, 23), QStringLiteral("Album Name"));
    m_subject = field(f, "CCTextFieldSubject", QRect(15, 281, 260, 23), QStringLiteral("Subject"));
    QWidget::setTabOrder(m_albumName, m_clientName);
    QWidget::setTabOrder(m_clientName, m_clientEmail);
    QWidget::setTabOrder(m_clientEmail, m_clientPassword);
    QWidget::setTabOrder(m_clientPassword, m_subject);
}

void CCKestrixUpload::CreateExistingFace()
{
    m_canvasExisting = face(this, "CanvasExisting", QRect(916, 611, 695, 380));
    QWidget* f = m_canvasExisting;
    m_bodyExisting = bodyArea(f, "TextAreaBodyExisting", QRect(15, 207, 260, 107));
    m_popup2 = templatePopup(f, "ZSPopup2", QRect(15, 57, 260, 23));
    m_headingExisting = heading(f, "ZSLabelHeadingExisting", QRect(15, 20, 220, 20), QStringLiteral("Album Name"));

    m_feedback = new FeedbackList(f);
    m_feedback->setObjectName(QStringLiteral("ListboxAlbumGalvoNotifications"));
    m_feedback->setGeometry(380, 56, 300, 259);
    m_feedback->icons = {PictureResources::picture(QStringLiteral("galvonotification")),
                         PictureResources::picture(QStringLiteral("galvonotificationread")),
                         PictureResources::picture(QStringLiteral("galvo")),
                         PictureResources::picture(QStringLiteral("galvologin"))};
    connect(m_feedback, &FeedbackList::CellClick, this, &CCKestrixUpload::ListboxAlbumGalvoNotifications_CellClick);
    connect(m_feedback, &FeedbackList::DoubleClick, this,
            &CCKestrixUpload::ListboxAlbumGalvoNotifications_DoubleClick);
    connect(m_feedback, &FeedbackList::ConstructContextualMenu, this,
            &CCKestrixUpload::ListboxAlbumGalvoNotifications_ConstructContextualMenu);
    connect(m_feedback, &FeedbackList::ContextualMenuAction, this,
            &CCKestrixUpload::ListboxAlbumGalvoNotifications_ContextualMenuAction);

    heading(f, "ZSLabelHeading2", QRect(380, 20, 300, 20), QStringLiteral("Galvorin Notifications"));
    m_cancelExisting = pictureButton(f, "ZSButtonPicture5", QRect(408, 331, 120, 33), "greycancel");
    connect(m_cancelExisting, &ZSButtonPicture::Action, this, &CCKestrixUpload::ZSButtonPicture5_Action);
    m_clientEmailExisting =
        field(f, "TextFieldClientEmailExisting", QRect(15, 131, 260, 23), QStringLiteral("Client Email"));
    m_subjectExisting = field(f, "CCTextFieldSubjectExisting", QRect(15, 169, 260, 23), QStringLiteral("Subject"));
    QWidget::setTabOrder(m_clientEmailExisting, m_subjectExisting);
    QWidget::setTabOrder(m_subjectExisting, m_bodyExisting);
}

void CCKestrixUpload::newAllDataSocket()
{
    if (m_socketGetAllData) {
        m_socketGetAllData->disconnect(this);
        m_socketGetAllData.release()->dropWhenDone();
    }
    m_socketGetAllData = std::make_unique<HttpCURLSMBS>();
    m_socketGetAllData->setObjectName(QStringLiteral("SocketGetAllData"));
    connect(m_socketGetAllData.get(), &HttpCURLSMBS::Done, this, &CCKestrixUpload::SocketGetAllData_Done);
}

bool CCKestrixUpload::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_link) {
        switch (event->type()) {
        case QEvent::Enter:
            m_link->setUnderline(true);
            break;
        case QEvent::Leave:
            m_link->setUnderline(false);
            break;
        case QEvent::MouseButtonPress:
            return true; // accepted, so that the release is delivered
        case QEvent::MouseButtonRelease:
            ZSLabelLight1_MouseUp();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
