#include "shell/ZSMsgBoxWindow.h"

#include "ui/WindowKeyboard.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>

namespace {
constexpr int kWidth = 450;
constexpr int kBaseHeight = 160;
constexpr int kLabelWidth = 292;
// The window's height beyond its label's: the label starts 22 pixels down
// and ends above the buttons.
constexpr int kLabelMargins = 96;
// Room left for the window's title bar and frame when the box is capped.
constexpr int kFrameAllowance = 48;

class IconCanvas : public QWidget {
public:
    IconCanvas(ZSMsgBoxWindow* box, QWidget* parent) : QWidget(parent), m_box(box)
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(234, 234, 234));
        if (m_box->alertPicture)
            p.drawImage(QPoint(0, 0), PictureResources::picture(QStringLiteral("warningicon")));
        else
            p.drawImage(rect(), PictureResources::picture(QStringLiteral("vq2appicon128")));
    }

private:
    ZSMsgBoxWindow* m_box;
};
} // namespace

// One picture for all three states, so the button looks the same when
// pointed at or pressed.
static ZSButtonPicture* pictureButton(const QString& pictureName, QWidget* parent)
{
    auto* button = new ZSButtonPicture(parent);
    const QImage face = PictureResources::picture(pictureName);
    button->pictureUp = face;
    button->pictureHover = face;
    button->pictureDown = face;
    button->setState(QStringLiteral("up"));
    button->sticky = false;
    button->setBGColorForStupidWindoze(QColor(234, 234, 234));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QColor& ZSMsgBoxWindow::openBackgroundColour()
{
    static QColor colour(234, 234, 234);
    return colour;
}

int ZSMsgBoxWindow::lineCount(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return static_cast<int>(t.split(QLatin1Char('\r')).size());
}

int ZSMsgBoxWindow::naturalHeight(int lines)
{
    return lines > 1 ? kBaseHeight + 12 * lines : kBaseHeight;
}

ZSMsgBoxWindow::ZSMsgBoxWindow(const QString& text, bool yesNo, bool warningIcon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_yesNo(yesNo)
{
    setWindowTitle(QString());
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(234, 234, 234));
    setPalette(pal);
    setAutoFillBackground(true);

    labelArea = new QScrollArea(this);
    labelArea->setFrameShape(QFrame::NoFrame);
    // The message is read, not worked in: Tab never lands where nothing shows.
    labelArea->setFocusPolicy(Qt::NoFocus);
    labelArea->setWidgetResizable(true);
    labelArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    labelArea->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    Label1 = new QLabel(text);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A path or an address in the message can be selected and copied.
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label1->setTextFormat(Qt::PlainText);
    // The design's 11-point system text, at the size it has on its own
    // platform (72 points per inch there).
    QFont font = Label1->font();
    font.setPixelSize(12);
    Label1->setFont(font);
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(51, 51, 51));
    Label1->setPalette(labelPalette);
    labelArea->setWidget(Label1);

    Canvas1 = new IconCanvas(this, this);
    WQButtonNo = pictureButton(QStringLiteral("greyno"), this);
    WQButtonYes = pictureButton(QStringLiteral("greyyes"), this);
    WQButtonOK = pictureButton(QStringLiteral("greyok"), this);
    connect(WQButtonYes, &ZSButtonPicture::Action, this, &ZSMsgBoxWindow::WQButtonYes_Action);
    connect(WQButtonNo, &ZSButtonPicture::Action, this, &ZSMsgBoxWindow::WQButtonNo_Action);
    connect(WQButtonOK, &ZSButtonPicture::Action, this, &ZSMsgBoxWindow::WQButtonOK_Action);
    WQButtonYes->setVisible(yesNo);
    WQButtonNo->setVisible(yesNo);
    WQButtonOK->setVisible(!yesNo);
    alertPicture = warningIcon;

    // The box grows by its lines, and further where the text wraps inside
    // the label: the whole message shows without scrolling.
    const int wanted = std::max(naturalHeight(lineCount(text)), Label1->heightForWidth(kLabelWidth) + kLabelMargins);
    int height = wanted;
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        height = std::min(height, std::max(kBaseHeight, screen->availableGeometry().height() - kFrameAllowance));
    // The message scrolls only in a box the screen holds back; otherwise
    // the label has room for all of it at its whole width.
    labelArea->setVerticalScrollBarPolicy(height < wanted ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setFixedSize(kWidth, height);
    placeControls();
    // The box takes the keyboard when it opens, so Return answers it
    // (keyPressEvent) whichever window it came over, once it has been seen.
    WindowKeyboard::adoptBox(this);
}

void ZSMsgBoxWindow::placeControls()
{
    const int h = height();
    labelArea->setGeometry(124, 22, kLabelWidth, h - kLabelMargins);
    Canvas1->setGeometry(22, 22, 64, 64);
    WQButtonNo->setGeometry(165, h - 55, 120, 33);
    WQButtonYes->setGeometry(308, h - 55, 120, 33);
    WQButtonOK->setGeometry(307, h - 55, 120, 33);
}

void ZSMsgBoxWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeControls();
}

void ZSMsgBoxWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Event_Open();
}

void ZSMsgBoxWindow::Event_Open()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, openBackgroundColour());
    setPalette(pal);
    if (soundbeep)
        QApplication::beep();
}

void ZSMsgBoxWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_yesNo)
            WQButtonYes_Action();
        else
            WQButtonOK_Action();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return; // only a button closes the box
    QDialog::keyPressEvent(event);
}

void ZSMsgBoxWindow::reject()
{
}

void ZSMsgBoxWindow::answer(bool value)
{
    result = value;
    emit buttonClicked(value);
    done(value ? QDialog::Accepted : QDialog::Rejected);
}

void ZSMsgBoxWindow::WQButtonYes_Action() { answer(true); }
void ZSMsgBoxWindow::WQButtonOK_Action() { answer(true); }
void ZSMsgBoxWindow::WQButtonNo_Action() { answer(false); }

void ZSMsgBoxWindow::ShowModal()
{
    exec();
}
