#include "slideshow/WindowIPS.h"

#include "slideshow/CCScreenSelector.h"
#include "slideshow/EventCanvas.h"
#include "slideshow/SpreadFrames.h"
#include "ui/WindowKeyboard.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonIcon.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace {
QPointer<WindowIPS> s_instance;
int s_timerPeriod = 3000;

const QColor kGround(0x22, 0x22, 0x22);

// Half of a difference, cut toward zero (an odd pixel goes right).
int half(int difference)
{
    return int(std::trunc(double(difference) / 2.0));
}

ZSButtonIcon* iconButton(QWidget* parent, const char* name, QRect frame, const char* picture, const char* tip)
{
    auto* b = new ZSButtonIcon(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(frame);
    const QImage face = PictureResources::picture(QString::fromLatin1(picture));
    b->iconPictureDown = face;
    b->iconPictureHover = face;
    b->iconPictureUp = face;
    b->colorUp = kGround;
    b->colorHover = kGround;
    b->colorDown = kGround;
    b->setBGColorForAll(kGround);
    b->setState(QStringLiteral("up"));
    b->sticky = false;
    b->setFocusPolicy(Qt::NoFocus);
    if (tip)
        b->setToolTip(QString::fromLatin1(tip));
    b->setVisible(false);
    return b;
}
} // namespace

WindowIPS* WindowIPS::instance()
{
    if (!s_instance) {
        s_instance = new WindowIPS;
        // The buttons take the display's scale before the window opens.
        s_instance->ensurePolished();
        s_instance->Event_Open();
    }
    return s_instance;
}

WindowIPS* WindowIPS::existing()
{
    return s_instance;
}

void WindowIPS::setTimerPeriod(int milliseconds)
{
    s_timerPeriod = milliseconds;
}

int WindowIPS::timerPeriod()
{
    return s_timerPeriod;
}

WindowIPS::WindowIPS()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WindowIPS"));
    setWindowTitle(QStringLiteral("Folvane Preview"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(DesignWidth, DesignHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGround);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
    m_frames = new SpreadFrames(this);
    connect(m_frames, &SpreadFrames::arrived, this, &WindowIPS::pictureArrived);
    CreateControls();
    // Escape closes it already (keyPressEvent).
    WindowKeyboard::adopt(this);
}

WindowIPS::~WindowIPS() = default;

void WindowIPS::CreateControls()
{
    m_canvas = new EventCanvas(this);
    m_canvas->setObjectName(QStringLiteral("CanvasPreview"));
    m_canvas->setGeometry(30, 87, 963, 362);
    m_canvas->setVisible(false);
    m_canvas->Paint = [this](QPainter& g) { CanvasPreview_Paint(g); };
    // The spread takes no click: presses go on to the window, which
    // ignores them too.
    m_canvas->MouseDown = [](int, int) { return false; };

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(s_timerPeriod);
    connect(m_timer1, &QTimer::timeout, this, &WindowIPS::Timer1_Action);

    m_label = new QLabel(QStringLiteral("Spread"), this);
    m_label->setObjectName(QStringLiteral("WQLabelSpread"));
    m_label->setGeometry(382, 30, 244, 29);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color: #EAEAEA; background: #222222;"));
    QFont font = m_label->font();
    font.setPointSizeF(11);
    m_label->setFont(font);
    m_label->setVisible(false);

    m_previous = iconButton(this, "WQButtonIconPrevious", QRect(434, 478, 44, 44), "arrowleft", "Previous Spread");
    m_next = iconButton(this, "WQButtonIconNext", QRect(546, 478, 44, 44), "arrowright", "Next Spread");
    m_play = iconButton(this, "WQButtonIconPlay", QRect(490, 478, 44, 44), "slideshowplay", "Play / Pause Slideshow");
    m_playFace = QStringLiteral("slideshowplay");
    connect(m_previous, &ZSButtonIcon::Action, this, &WindowIPS::previousSpread);
    connect(m_next, &ZSButtonIcon::Action, this, &WindowIPS::nextSpread);
    connect(m_play, &ZSButtonIcon::Action, this, &WindowIPS::WQButtonIconPlay_Action);

    m_chooser = new CCScreenSelector(this);
    m_chooser->setObjectName(QStringLiteral("CCScreenSelector1"));
    m_chooser->setGeometry(-214, 534, 564, 332);
    QPalette palette = m_chooser->palette();
    palette.setColor(QPalette::Window, kGround);
    m_chooser->setPalette(palette);
    m_chooser->setVisible(false);
    connect(m_chooser, &CCScreenSelector::screenSelected, this, &WindowIPS::CCScreenSelector1_screenSelected);

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(s_timerPeriod);
    m_timer2->setSingleShot(true);
    connect(m_timer2, &QTimer::timeout, this, &WindowIPS::Timer2_Action);

    // Escape closes the slideshow; its hint itself does nothing.
    m_escape = iconButton(this, "WQButtonEsc", QRect(412, 30, 199, 44), "Fullscreenescape", nullptr);

    // A size that has stayed put for a moment has the pictures made anew.
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(150);
    connect(m_settle, &QTimer::timeout, this, [this] {
        if (currentProject && pixelBox() != m_frames->box() && CurrentSpreadIndex >= 0
            && CurrentSpreadIndex < spreadCount())
            showSpread(CurrentSpreadIndex);
    });
}

void WindowIPS::placeControls()
{
    const int w = width();
    const int h = height();
    m_canvas->setGeometry(30, 87, std::max(0, w - 60), std::max(0, h - 210));
    for (ZSButtonIcon* b : {m_previous, m_play, m_next})
        b->move(b->x(), h - 94);
    m_label->setGeometry(m_label->x(), 30, std::max(0, w - 779), 29);
    m_escape->move(w - 412 - m_escape->width(), 30);
    Event_Resized();
}

void WindowIPS::Event_Resized()
{
    const int w = width();
    m_play->move(half(w - m_play->width()), m_play->y());
    m_next->move(m_play->x() + m_play->width() + 10, m_next->y());
    m_previous->move(m_play->x() - m_previous->width() - 10, m_previous->y());
    m_escape->move(half(w - m_escape->width()), m_escape->y());
    m_label->move(half(w - m_label->width()), m_label->y());
}

void WindowIPS::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
    m_settle->start();
}

void WindowIPS::Event_Open()
{
    const QList<QScreen*> displays = QGuiApplication::screens();
    // The first display whole, not the part its panels leave free.
    const QRect first = displays.isEmpty() ? QRect(0, 0, DesignWidth, DesignHeight) : displays.first()->geometry();
    setGeometry(first);
    placeControls();
    if (displays.size() > 1) {
        m_chooser->move(half(width() - m_chooser->width()), half(height() - m_chooser->height()));
        m_chooser->setVisible(true);
        m_chooser->setup();
    } else {
        for (QWidget* c : {static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_play),
                           static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_label),
                           static_cast<QWidget*>(m_canvas), static_cast<QWidget*>(m_escape)})
            c->setVisible(true);
        m_timer2->start();
    }
}

void WindowIPS::CCScreenSelector1_screenSelected(const ZSScreenRef& screen)
{
    if (!screen)
        return;
    const QRect target(int(screen->left), int(screen->top), int(screen->width), int(screen->height));
    // The window belongs to the chosen display from now on, so that it takes
    // that display's scale and the window manager keeps it there.
    QScreen* chosen = QGuiApplication::screens().value(int(screen->originalIndex));
    if (!chosen || chosen->geometry() != target) {
        chosen = nullptr;
        for (QScreen* s : QGuiApplication::screens())
            if (s->geometry() == target)
                chosen = s;
    }
    if (chosen && windowHandle())
        windowHandle()->setScreen(chosen);
    setGeometry(target);
    placeControls();
    m_chooser->setVisible(false);
    revealSlideshow();
    // A window manager that places windows itself puts a full-screen window
    // on the display it belongs to.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        showFullScreen();
}

void WindowIPS::revealSlideshow()
{
    for (QWidget* c : {static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_label),
                       static_cast<QWidget*>(m_canvas), static_cast<QWidget*>(m_escape)})
        c->setVisible(true);
    // Previous and Next waited with the chooser; now they follow the spread.
    if (currentProject)
        setStepButtons(CurrentSpreadIndex);
    m_timer2->start();
}

void WindowIPS::Timer2_Action()
{
    m_escape->setVisible(false);
}

bool WindowIPS::Event_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Left:
        previousSpread();
        return true;
    case Qt::Key_Right:
        nextSpread();
        return true;
    default:
        return false;
    }
}

void WindowIPS::keyPressEvent(QKeyEvent* event)
{
    if (Event_KeyDown(event->key()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void WindowIPS::mousePressEvent(QMouseEvent* event)
{
    // Clicks on the spread or the ground do nothing.
    event->ignore();
}

void WindowIPS::closeEvent(QCloseEvent* event)
{
    m_timer1->stop();
    m_timer2->stop();
    Event_Close();
    QWidget::closeEvent(event);
}
