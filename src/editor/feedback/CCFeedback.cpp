// The feedback panel's frame: its controls and their layout, the start
// page, the file-name toggle, the reset, and the comment page.
#include "editor/feedback/CCFeedback.h"

#include "app/AppContext.h"
#include "app/Dates.h"
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "editor/feedback/FeedbackViewer.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/HttpCURLSMBS.h"
#include "prefs/Preferences.h"
#include "proofing/Approval.h"
#include "proofing/FeedbackPage.h"
#include "ui/ControlAnchors.h"
#include "widgets/PictureResources.h"
#include "widgets/ProgressWheel.h"
#include "widgets/WQButton.h"
#include "widgets/WQRectangle.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/VQCheckBox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QSize kDesignSize(275, 372);
const QColor kBand(0xF2, 0xF2, 0xF2);

QString baseFolder()
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getPreferencesFolder() : QString();
}

VQCheckBox* checkBox(QWidget* parent, const QString& caption)
{
    auto* box = new VQCheckBox(parent);
    box->setCaption(caption);
    box->setBgcolor(kBand);
    box->setTextColor(QColor(0x66, 0x66, 0x66));
    box->OverrideBGColor = false;
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLineEdit* commentField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(QStringLiteral("Add Comment"));
    field->setFrame(false);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont font = field->font();
    font.setPointSize(11);
    field->setFont(font);
    field->setStyleSheet(QStringLiteral("QLineEdit { color: #333333; background: #F2F2F2; border: none; }"));
    return field;
}

WQRectangle* band(QWidget* parent, bool border)
{
    auto* r = new WQRectangle(parent);
    r->FillColor = kBand;
    r->BorderWidth = border ? 1 : 0;
    r->BorderColor = kBand;
    return r;
}

} // namespace

CCFeedback::CCFeedback(QWidget* parent)
    : QWidget(parent)
{
    nowSeconds = [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; };
    now = [] { return QDateTime::currentDateTime(); };
    resize(kDesignSize);
    setAttribute(Qt::WA_TranslucentBackground);
    createControls();
    HTMLViewer1_Open();
    m_readMarks = new ReadMarkPosts(this);
    // A mark Galvo did not take is back on the comment already; the page
    // shows no read marks, so nothing is drawn anew.
    connect(m_readMarks, &ReadMarkPosts::askAgain, this, &CCFeedback::askMarksAgain);
}

CCFeedback::~CCFeedback() = default;

void CCFeedback::createControls()
{
    m_anchors = new ControlAnchors(this);
    auto place = [this](QWidget* w, int left, int top, int width, int height, unsigned edges) {
        w->setGeometry(left, top, width, height);
        m_anchors->lock(w, edges, kDesignSize);
    };
    using namespace Lock;

    m_viewer = new FeedbackViewer(this);
    place(m_viewer, 0, 0, 275, 290, Left | Top | Right | Bottom);
    m_wheel = new ProgressWheel(m_viewer);
    m_wheel->setGeometry(123, 149, 29, 16);
    m_anchors->lock(m_wheel, Left | Top | Right, m_viewer->size());
    m_anchors->watch(m_viewer);
    m_wheel->setVisible(false);
    m_wheel->setEnabled(false);

    m_band = band(this, false);
    place(m_band, 0, 292, 275, 32, Left | Right | Bottom);
    m_approval = checkBox(m_band, QStringLiteral("Album Approved"));
    m_approval->setGeometry(20, 6, 110, 20);
    m_anchors->lock(m_approval, Left | Bottom, m_band->size());
    m_showFilename = checkBox(m_band, QStringLiteral("Show Filename"));
    m_showFilename->setGeometry(145, 6, 110, 20);
    m_anchors->lock(m_showFilename, Right | Bottom, m_band->size());
    m_anchors->watch(m_band);

    // Three leftovers that take part in nothing: hidden, off the panel.
    m_button2 = new WQButton(this);
    m_button2->setToolTip(QStringLiteral("Send a comment to your client"));
    m_button2->setGeometry(300, 293, 88, 33);
    m_button2->setVisible(false);
    m_radio = new ZSRadioBox(this);
    m_radio->setCaption(QStringLiteral("Approve Album"));
    m_radio->setToolTip(QStringLiteral("Approve Album"));
    m_radio->setGeometry(381, 450, 252, 20);
    m_radio->setEnabled(false);
    m_radio->setVisible(false);

    m_commentBand = band(this, false);
    place(m_commentBand, 0, 339, 175, 33, Left | Right | Bottom);

    m_send = new ZSButtonPicture(this);
    const QImage sendFace = PictureResources::picture(QStringLiteral("greysend"));
    m_send->pictureUp = sendFace;
    m_send->pictureHover = sendFace;
    m_send->pictureDown = sendFace;
    m_send->setBGColorForStupidWindoze(QColor(0xEA, 0xEA, 0xEA));
    m_send->setState(QStringLiteral("up"));
    m_send->excemptFromBGColorChange = false;
    place(m_send, 187, 339, 88, 33, Right | Bottom);

    m_comment1 = commentField(this);
    m_comment1->setGeometry(-287, 391, 159, 23);
    m_comment1->setVisible(false);
    m_comment = commentField(this);
    place(m_comment, 15, 349, 160, 23, Left | Right | Bottom);
    m_comment->installEventFilter(this);

    m_cover = band(this, true);
    place(m_cover, 0, 0, 275, 290, Left | Top | Right | Bottom);

    connect(m_approval, &VQCheckBox::valuedChanged, this, &CCFeedback::VQCheckBox1_valuedChanged);
    connect(m_showFilename, &VQCheckBox::valuedChanged, this, &CCFeedback::ShowFilename_valuedChanged);
    connect(m_button2, &WQButton::action, this, &CCFeedback::WQButton2_action);
    connect(m_radio, &ZSRadioBox::valuedChanged, this, &CCFeedback::WQRadioBox1_valuedChanged);
    connect(m_send, &ZSButtonPicture::Action, this, &CCFeedback::ZSButtonPicture1_Action);
}

bool CCFeedback::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_comment && event->type() == QEvent::KeyPress)
        return TextFieldComment_KeyDown(static_cast<QKeyEvent*>(event)->text());
    return QWidget::eventFilter(watched, event);
}

void CCFeedback::HTMLViewer1_Open() { m_viewer->LoadPage(FeedbackPage::startPage(), baseFolder()); }

FolvaneProject* CCFeedback::openAlbum() const
{
    return ccs && ccs->parentWindow ? ccs->parentWindow->openAlbum() : nullptr;
}

std::shared_ptr<Spread> CCFeedback::currentSpread() const { return ccs ? ccs->currentSpread : nullptr; }

ccZeel* CCFeedback::hostEditor() const
{
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* editor = qobject_cast<ccZeel*>(p))
            return editor;
    return ccs;
}

void CCFeedback::ShowFilename_valuedChanged()
{
    // The main window's editor, which holds this panel; each click flips
    // its flag, whatever the box shows.
    ccZeel* editor = hostEditor();
    if (!editor)
        return;
    editor->showFilename = !editor->showFilename;
    editor->DrawPreview(true, -1);
}

QString CCFeedback::convertIntToMonthStr(int month) { return Globals::convertIntToMonthStr(month); }

void CCFeedback::showIdle(bool emptyField)
{
    if (emptyField)
        m_comment->clear();
    m_send->setEnabled(true);
    m_wheel->setVisible(false);
}

void CCFeedback::resetGUI(Marking marking)
{
    drawComments(marking);
    showIdle(true);
}

void CCFeedback::albumOpened()
{
    m_approval->setState(false);
    m_approval->setCaption(QStringLiteral("Album Approved"));
    m_comment->clear();
}

void CCFeedback::drawComments(Marking marking)
{
    const QDateTime moment = now();
    const std::shared_ptr<Spread> spread = currentSpread();
    if (!spread)
        return;
    FolvaneProject* album = openAlbum();
    if (album && album->approval)
        m_approval->setState(album->approval->approved);
    if (marking == Marking::MarkShownRead)
        FeedbackPage::markClientCommentsRead(spread->comments);
    std::optional<qint64> position;
    if (album)
        if (const qsizetype at = album->Spreads.indexOf(spread); at >= 0)
            position = at + 1;
    m_viewer->LoadPage(FeedbackPage::commentPage(spread->comments, moment, position), baseFolder());
    m_cover->setVisible(false);
    if (marking == Marking::MarkShownRead)
        updateReadComments();
}
