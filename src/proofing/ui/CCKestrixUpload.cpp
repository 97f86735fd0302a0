// The proofing panel's controls: the heading row (the client-login button,
// the login/logout link, the busy wheel) and the two faces, each a canvas
// that holds its controls and is placed, shown and hidden whole.
#include "proofing/ui/CCKestrixUpload.h"

#include "app/LooksBeside.h"
#include "app/WorkFolder.h"
#include "net/HTTPSocketVQ.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/ReadMarkPosts.h"
#include "proofing/ui/FeedbackList.h"
#include "proofing/ui/ProofSpreadList.h"
#include "proofing/ui/ProofingControls.h"
#include "widgets/PictureResources.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WQTextArea.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/VQCheckBox.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QFileInfo>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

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

ZSLabelHeading* heading(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
{
    auto* l = new ZSLabelHeading(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setText(text);
    return l;
}

VQCheckBox* checkBox(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* c = new VQCheckBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(geometry);
    c->setCaption(QStringLiteral("Email your client when album has been uploaded"));
    c->setTextColor(QColor(0x66, 0x66, 0x66));
    c->setBgcolor(kFaceBackground);
    c->OverrideBGColor = false;
    c->setState(true);
    return c;
}

QLabel* statusLine(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    QFont font = l->font();
    font.setPixelSize(10); // a point of text is a pixel, as in the theme
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
    l->setPalette(p);
    l->setVisible(false);
    return l;
}

ZSProgressBar* progressBar(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* b = new ZSProgressBar(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->min = 0;
    b->Maximum = 100;
    b->setValue(0);
    b->BGColorForStupidWindoze = QColor(0, 0, 0);
    b->overRideBackgroundColor = false;
    b->setVisible(false);
    return b;
}

} // namespace

CCKestrixUpload::CCKestrixUpload(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CCKestrixUpload"));
    resize(DesignWidth, DesignHeight);
    m_stepTimer = new QTimer(this);
    m_stepTimer->setSingleShot(true);
    connect(m_stepTimer, &QTimer::timeout, this, [this] {
        if (auto step = std::exchange(m_nextStep, nullptr))
            (this->*step)();
    });
    // A look at the album files here that lasts waits for a disk that does
    // not answer: the status line names the file it waits for (by its name:
    // the line has no room for a whole path).
    m_filesWait = new QTimer(this);
    m_filesWait->setInterval(LooksBeside::kSaidAfterMs);
    connect(m_filesWait, &QTimer::timeout, this, [this] {
        const QString file = LooksBeside::inTurnWaitsFor();
        if (file.isEmpty())
            return;
        ProofingControls::progressLine(m_status);
        m_status->setText(ProofingControls::lineNaming(m_status, QStringLiteral("Waiting for the disk that holds "),
                                                       QFileInfo(file).fileName(), QStringLiteral(" to answer")));
        m_status->setVisible(true);
    });
    CreateControls();
    // An upload stopped earlier whose album the service made after all was
    // linked to the open album: the face of the linked album replaces the
    // new-album face on show.
    connect(&StoppedAlbumInsert::instance(), &StoppedAlbumInsert::albumLinked, this, [this] {
        if (wm && !m_leaving && m_chain == Chain::None && !m_insertOut && !m_canvasNew->isHidden())
            Setup();
    });
}

CCKestrixUpload::~CCKestrixUpload()
{
    // Replies still out must not reach a panel that is gone; an album
    // insert's is still awaited.
    if (m_insertOut)
        handOverInsert();
    // Read marks on their way still go and are told.
    m_readMarks->handOver();
    for (auto* socket : {&m_socketInsertAlbum, &m_socketUploadSpread, &m_socketSyncSpread, &m_socketDeleteAlbum,
                         &m_socketForEmail, &m_socketForEmailSync, &m_socketGetAllData, &m_socketReadMarks}) {
        if (*socket) {
            (*socket)->disconnect(this);
            socket->release()->dropWhenDone();
        }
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
    m_socketUploadSpread = newSocket("SocketUploadSpread", &CCKestrixUpload::SocketUploadSpread_Done);
    m_socketInsertAlbum = newSocket("SocketInsertAlbum", &CCKestrixUpload::SocketInsertAlbum_Done);
    m_socketSyncSpread = newSocket("SocketSyncSpread", &CCKestrixUpload::SocketSyncSpread_Done);
    m_socketDeleteAlbum = newSocket("SocketGalvoDeleteAlbum", &CCKestrixUpload::SocketGalvoDeleteAlbum_Done);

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

    m_socketForEmailSync = newSocket("socketForEmailSync", &CCKestrixUpload::socketForEmailSync_Done);

    m_readMarks = new ReadMarkPosts(this);
    // A mark Galvo did not take is back on its record: its row is drawn
    // anew.
    connect(m_readMarks, &ReadMarkPosts::undone, this, [this] { m_feedback->viewport()->update(); });
    connect(m_readMarks, &ReadMarkPosts::askAgain, this, &CCKestrixUpload::askListedMarksAgain);
}

std::unique_ptr<HttpCURLSMBS> CCKestrixUpload::newSocket(const char* name,
                                                         void (CCKestrixUpload::*handler)(const QString&))
{
    auto socket = std::make_unique<HttpCURLSMBS>();
    socket->setObjectName(QString::fromLatin1(name));
    connect(socket.get(), &HttpCURLSMBS::Done, this, handler);
    return socket;
}

void CCKestrixUpload::abandon(std::unique_ptr<HttpCURLSMBS>& socket, const char* name,
                              void (CCKestrixUpload::*handler)(const QString&))
{
    if (socket) {
        socket->disconnect(this);
        socket.release()->dropWhenDone();
    }
    socket = newSocket(name, handler);
}

void CCKestrixUpload::newAllDataSocket()
{
    abandon(m_socketGetAllData, "SocketGetAllData", &CCKestrixUpload::SocketGetAllData_Done);
}

void CCKestrixUpload::CreateNewFace()
{
    // In the order of creation: later controls lie above earlier ones.
    m_canvasNew = face(this, "CanvasNew", QRect(827, 0, 695, 463));
    QWidget* f = m_canvasNew;
    m_spreadList = new ProofSpreadList(f);
    m_spreadList->setObjectName(QStringLiteral("Listbox1"));
    m_spreadList->setGeometry(380, 16, 300, 383);
    m_popup1 = templatePopup(f, "ZSPopup1", QRect(15, 243, 260, 23));
    connect(m_popup1, &ZSPopup::Change, this, &CCKestrixUpload::ZSPopup1_Change);
    m_body = bodyArea(f, "TextAreaBody", QRect(15, 319, 260, 82));
    m_upload = ProofingControls::pictureButton(f, "ZSButtonPictureUpload", QRect(540, 416, 140, 33), "blueupload");
    connect(m_upload, &ZSButtonPicture::Action, this, &CCKestrixUpload::ZSButtonPictureUpload_Action);
    heading(f, "ZSLabelHeading1", QRect(15, 20, 280, 20), QStringLiteral("Upload Your Album"));
    // Wider than the fields above it: the caption is longer than they are.
    m_emailNew = checkBox(f, "VQCheckBox1", QRect(15, 208, 350, 20));
    m_status = statusLine(f, "LabelStatus", QRect(15, 415, 380, 18));
    m_bar = progressBar(f, "ProgressBar1", QRect(15, 431, 380, 18));
    m_cancelNew = ProofingControls::pictureButton(f, "ZSButtonPicture4", QRect(408, 416, 120, 33), "greycancel");
    connect(m_cancelNew, &ZSButtonPicture::Action, this, &CCKestrixUpload::ZSButtonPicture4_Action);
    m_clientPassword = field(f, "TextFieldClientPassword", QRect(15, 170, 260, 23), QStringLiteral("Client Password"));
    // Hidden as it is typed; its eye shows it (the invitation below still
    // carries it to the client).
    m_clientPassword->setPasswordField(true);
    m_clientEmail = field(f, "TextFieldClientEmail", QRect(15, 132, 260, 23), QStringLiteral("Client Email"));
    m_clientName = field(f, "TextFieldClientName", QRect(15, 94, 260, 23), QStringLiteral("Client Name"));
    m_albumName = field(f, "TextFieldAlbumName", QRect(15, 57, 260, 23), QStringLiteral("Album Name"));
    m_subject = field(f, "CCTextFieldSubject", QRect(15, 281, 260, 23), QStringLiteral("Subject"));
    for (CCTextFieldSmall* client : {m_clientPassword, m_clientEmail, m_clientName})
        connect(client, &CCTextFieldBase::TextChanged, this, &CCKestrixUpload::buildEmailBody);
    connect(m_albumName, &CCTextFieldBase::TextChanged, this, &CCKestrixUpload::TextFieldAlbumName_TextChanged);
    m_socketForEmail = newSocket("socketForEmail", &CCKestrixUpload::socketForEmail_Done);
    QWidget::setTabOrder(m_albumName, m_clientName);
    QWidget::setTabOrder(m_clientName, m_clientEmail);
    QWidget::setTabOrder(m_clientEmail, m_clientPassword);
    QWidget::setTabOrder(m_clientPassword, m_subject);
    QWidget::setTabOrder(m_subject, m_emailNew);
}

void CCKestrixUpload::CreateExistingFace()
{
    m_canvasExisting = face(this, "CanvasExisting", QRect(916, 611, 695, 380));
    QWidget* f = m_canvasExisting;
    m_bodyExisting = bodyArea(f, "TextAreaBodyExisting", QRect(15, 207, 260, 107));
    m_popup2 = templatePopup(f, "ZSPopup2", QRect(15, 57, 260, 23));
    connect(m_popup2, &ZSPopup::Change, this, &CCKestrixUpload::ZSPopup2_Change);
    m_headingExisting = heading(f, "ZSLabelHeadingExisting", QRect(15, 20, 220, 20), QStringLiteral("Album Name"));
    m_sync = ProofingControls::pictureButton(f, "ZSButtonPictureSynch", QRect(540, 331, 140, 33), "bluesyncalbum",
                           kHeadingBackground);
    connect(m_sync, &ZSButtonPicture::Action, this, &CCKestrixUpload::ZSButtonPictureSynch_Action);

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

    m_heading2 = heading(f, "ZSLabelHeading2", QRect(380, 20, 300, 20), QStringLiteral("Galvorin Notifications"));
    m_bar2 = progressBar(f, "ProgressBar2", QRect(147, 346, 249, 18));
    m_cancelExisting = ProofingControls::pictureButton(f, "ZSButtonPicture5", QRect(408, 331, 120, 33), "greycancel");
    connect(m_cancelExisting, &ZSButtonPicture::Action, this, &CCKestrixUpload::ZSButtonPicture5_Action);
    // Two lines between Send and Cancel: the line names the album.
    // One line above the bar: a long album name is shortened to fit it,
    // never wrapped onto the bar.
    m_status2 = statusLine(f, "LabelStatus2", QRect(147, 331, 249, 18));
    m_delete = ProofingControls::pictureButton(f, "ZSButtonPictureDelete", QRect(227, 16, 18, 16), "galvonavdelete");
    // The delete icon covers the heading's right end: a long album name is
    // shortened to end before it (the heading's text stays the whole name).
    m_headingExisting->setElideRoom(m_delete->x() - m_headingExisting->x() - 4);
    m_delete->setToolTip(QStringLiteral("Delete the album from Galvorin"));
    connect(m_delete, &ZSButtonPicture::Action, this, &CCKestrixUpload::ZSButtonPictureDelete_Action);
    m_edit = ProofingControls::pictureButton(f, "ZSButtonPictureEdit", QRect(257, 16, 18, 16), "galvonavedit");
    m_edit->setToolTip(QStringLiteral("Edit the album's details"));
    connect(m_edit, &ZSButtonPicture::Action, this, &CCKestrixUpload::ZSButtonPictureEdit_Action);
    m_clientEmailExisting =
        field(f, "TextFieldClientEmailExisting", QRect(15, 131, 260, 23), QStringLiteral("Client Email"));
    connect(m_clientEmailExisting, &CCTextFieldBase::TextChanged, this,
            &CCKestrixUpload::TextFieldClientEmailExisting_TextChanged);
    m_subjectExisting = field(f, "CCTextFieldSubjectExisting", QRect(15, 169, 260, 23), QStringLiteral("Subject"));
    m_send = ProofingControls::pictureButton(f, "ZSButtonPicture3", QRect(15, 331, 119, 33), "greysendbig", kHeadingBackground);
    connect(m_send, &ZSButtonPicture::Action, this, &CCKestrixUpload::ZSButtonPicture3_Action);
    m_emailExisting = checkBox(f, "VQCheckBox2", QRect(15, 96, 350, 20));
    QWidget::setTabOrder(m_popup2, m_clientEmailExisting);
    QWidget::setTabOrder(m_clientEmailExisting, m_subjectExisting);
    QWidget::setTabOrder(m_subjectExisting, m_bodyExisting);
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
