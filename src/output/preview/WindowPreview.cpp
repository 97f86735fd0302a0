#include "output/preview/WindowPreview.h"

#include "app/AppContext.h"
#include "app/Screens.h"
#include "output/preview/PreviewCanvas.h"
#include "output/preview/PreviewRender.h"
#include "prefs/Preferences.h"
#include "ui/ControlAnchors.h"
#include "ui/StepAside.h"
#include "ui/WindowKeyboard.h"
#include "widgets/PictureResources.h"
#include "widgets/WQSlider.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/VQCheckBox.h"

#include <QCloseEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>

namespace {
const QColor kBackground(0xEA, 0xEA, 0xEA);
const QSize kDesign(WindowPreview::kDesignWidth, WindowPreview::kDesignHeight);

template <typename T>
T* placed(QWidget* parent, const char* name, const QRect& frame, bool shown = true)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(frame);
    control->setVisible(shown);
    return control;
}

ZSRadioBox* radioBox(QWidget* parent, const char* name, const QString& caption, const QRect& frame)
{
    auto* box = placed<ZSRadioBox>(parent, name, frame);
    box->setCaption(caption);
    box->setState(false);
    box->standalone = false;
    box->setBgcolor(kBackground);
    box->OverrideBGColor = true;
    box->setTextColor(Qt::black);
    return box;
}

WQSlider* slider(QWidget* parent, const char* name, const QRect& frame, qint64 min, qint64 max, double value)
{
    auto* s = placed<WQSlider>(parent, name, frame);
    s->AllowDecimals = false;
    s->FireChangedEvent = false; // the value of the layout raises nothing
    s->liveUpdate = true;
    s->min = min;
    s->max = max;
    s->setValue(value);
    s->FireChangedEvent = true;
    s->BGColorOverride = kBackground;
    s->OverRideBGcolor = true;
    s->joinedTop = false;
    s->joinedBottom = false;
    s->railTopPosition = -1;
    return s;
}

ZSButtonPicture* pictureButton(QWidget* parent, const char* name, const char* picture, const QRect& frame)
{
    auto* b = ZSButtonPicture::withOnePicture(parent, QString::fromLatin1(picture), frame, kBackground);
    b->setObjectName(QString::fromLatin1(name));
    b->sticky = false;
    return b;
}

ZSLabelStandard* label(QWidget* parent, const char* name, const QString& text, const QRect& frame, bool bold = false,
                       bool shown = true)
{
    auto* l = placed<ZSLabelStandard>(parent, name, frame, shown);
    l->setText(text);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The standard style replaces the font when the label opens; the weight
    // is the layout's.
    QObject::connect(l, &ThemedLabel::Open, l, [l, bold] { l->setBold(bold); });
    return l;
}

QLineEdit* textField(QWidget* parent, const char* name, const QString& text, const QRect& frame, bool threeDigits,
                     bool shown = true)
{
    auto* field = placed<QLineEdit>(parent, name, frame, shown);
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // At most three digits may be typed; a value written by the window
    // itself (a percentage such as 66.6667) is shown as it is.
    if (threeDigits)
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), field));
    field->setText(text);
    return field;
}

QTimer* timer(QObject* parent, const char* name, int period)
{
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setSingleShot(true);
    t->setInterval(period);
    return t;
}

PreviewCanvas* canvas(QWidget* parent, const char* name, const QRect& frame, bool shown = true)
{
    auto* c = placed<PreviewCanvas>(parent, name, frame, shown);
    c->setAutoFillBackground(false);
    return c;
}
} // namespace

WindowPreview::WindowPreview(PreviewSubject subject, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_subject(std::move(subject))
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open();
    // Esc keeps its own meaning here (keyPressEvent).
    WindowKeyboard::adopt(this);
}

WindowPreview::~WindowPreview()
{
    // A window deleted without being closed still lets its rendering go.
    m_queue.reset();
}

void WindowPreview::Layout()
{
    setObjectName(QStringLiteral("WindowPreview"));
    setWindowTitle(QStringLiteral("Folvane Preview"));
    resize(kDesign);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
}

void WindowPreview::CreateControls()
{
    m_anchors = new ControlAnchors(this);
    auto lock = [this](QWidget* control, unsigned edges) { m_anchors->lock(control, edges, kDesign); };

    m_canvasPreview = canvas(this, "CanvasPreview", QRect(88, 162, 847, 248));
    lock(m_canvasPreview, Lock::All);
    m_canvasPreview->Paint = [this](QPainter& g) { CanvasPreview_Paint(g); };
    m_canvasPreview->MouseDown = [this](int x, int y) { return CanvasPreview_MouseDown(x, y); };
    m_canvasPreview->MouseDrag = [this](int x, int y) { CanvasPreview_MouseDrag(x, y); };
    m_canvasPreview->MouseUp = [this](int x, int y) { CanvasPreview_MouseUp(x, y); };
    m_canvasPreview->MouseMove = [this](int x, int y) { CanvasPreview_MouseMove(x, y); };

    m_radioBasic = radioBox(this, "WQRadioBoxBasic", QStringLiteral("Basic Sharpening"), QRect(142, 438, 125, 25));
    lock(m_radioBasic, Lock::Left | Lock::Bottom);
    connect(m_radioBasic, &ZSRadioBox::valuedChanged, this, &WindowPreview::WQRadioBoxBasic_valuedChanged);

    m_timer1 = timer(this, "Timer1", 1000);
    connect(m_timer1, &QTimer::timeout, this, &WindowPreview::Timer1_Action);

    m_canvasBasic = placed<QWidget>(this, "CanvasBasic", QRect(142, 475, 286, 37));
    lock(m_canvasBasic, Lock::Left | Lock::Bottom);
    m_fieldSharpen = textField(m_canvasBasic, "TextFieldSharpen", QString(), QRect(213, 12, 50, 22), true);
    connect(m_fieldSharpen, &QLineEdit::textChanged, this, &WindowPreview::TextFieldSharpen_TextChange);
    label(m_canvasBasic, "WQLabel23", QStringLiteral("A little"), QRect(1, 14, 42, 20));
    label(m_canvasBasic, "WQLabel24", QStringLiteral("A lot"), QRect(160, 14, 49, 20));
    m_sliderSharpen = slider(m_canvasBasic, "SliderSharpen", QRect(45, 12, 107, 25), 0, 100, 0);
    connect(m_sliderSharpen, &WQSlider::ValueChanged, this, &WindowPreview::SliderSharpen_ValueChanged);
    connect(m_sliderSharpen, &WQSlider::finishedChanging, this, &WindowPreview::SliderSharpen_finishedChanging);

    m_timerDelayTextChange = timer(this, "TimerDelayTextChange", 500);
    connect(m_timerDelayTextChange, &QTimer::timeout, this, &WindowPreview::TimerDelayTextChange_Action);

    m_buttonOK = pictureButton(this, "ZSButtonPictureOK", "greysave", QRect(803, 479, 120, 33));
    lock(m_buttonOK, Lock::Right | Lock::Bottom);
    connect(m_buttonOK, &ZSButtonPicture::Action, this, &WindowPreview::ZSButtonPictureOK_Action);
    m_buttonRestoreDefaults
        = pictureButton(this, "ZSButtonPictureRestoreDefaults", "greyrestoredefaults", QRect(800, 60, 120, 33));
    lock(m_buttonRestoreDefaults, Lock::Top | Lock::Right);
    connect(m_buttonRestoreDefaults, &ZSButtonPicture::Action, this,
            &WindowPreview::ZSButtonPictureRestoreDefaults_Action);

    m_status = label(this, "WQLabel3", QStringLiteral("Preview"), QRect(349, 121, 330, 29), true);
    m_status->setAlignment(Qt::AlignCenter);
    lock(m_status, Lock::Left | Lock::Top | Lock::Right);

    m_radioExpert = radioBox(this, "WQRadioBoxExpert", QStringLiteral("Expert Sharpening"), QRect(279, 438, 125, 25));
    lock(m_radioExpert, Lock::Left | Lock::Bottom);
    connect(m_radioExpert, &ZSRadioBox::valuedChanged, this, &WindowPreview::WQRadioBoxExpert_valuedChanged);

    // The heading shows only its picture.
    m_canvas4 = canvas(this, "Canvas4", QRect(100, 60, 278, 30));
    lock(m_canvas4, Lock::Left | Lock::Top);
    const QImage heading = PictureResources::picture(QStringLiteral("headingpreview"));
    m_canvas4->Paint = [heading](QPainter& g) { g.drawImage(0, 0, heading); };

    m_radioSharpened = radioBox(this, "WQRadioBoxSharpened", QStringLiteral("Sharpened"), QRect(234, 105, 80, 25));
    lock(m_radioSharpened, Lock::Left | Lock::Top);
    connect(m_radioSharpened, &ZSRadioBox::valuedChanged, this, &WindowPreview::WQRadioBoxSharpened_valuedChanged);
    m_radioOriginal = radioBox(this, "WQRadioBoxOriginal", QStringLiteral("Original"), QRect(142, 105, 80, 25));
    lock(m_radioOriginal, Lock::Left | Lock::Top);
    connect(m_radioOriginal, &ZSRadioBox::valuedChanged, this, &WindowPreview::WQRadioBoxOriginal_valuedChanged);

    m_buttonCancel = pictureButton(this, "ZSButtonPictureCancel", "greycancel", QRect(668, 479, 120, 33));
    lock(m_buttonCancel, Lock::Right | Lock::Bottom);
    connect(m_buttonCancel, &ZSButtonPicture::Action, this, &WindowPreview::ZSButtonPictureCancel_Action);

    m_canvasAdvanced = placed<QWidget>(this, "CanvasAdvanced1", QRect(142, 595, 769, 79), false);
    lock(m_canvasAdvanced, Lock::Left | Lock::Bottom);
    label(m_canvasAdvanced, "WQLabel28", QStringLiteral("Second Pass"), QRect(396, 11, 84, 20), true);
    label(m_canvasAdvanced, "WQLabel29", QStringLiteral("First Pass"), QRect(19, 11, 105, 20), true);
    m_slider1 = slider(m_canvasAdvanced, "SliderSharpen1", QRect(147, 9, 107, 25), 1000, 6000, 4000);
    connect(m_slider1, &WQSlider::ValueChanged, this, &WindowPreview::SliderSharpen1_ValueChanged);
    connect(m_slider1, &WQSlider::finishedChanging, this, &WindowPreview::SliderSharpen1_finishedChanging);
    label(m_canvasAdvanced, "WQLabel31", QStringLiteral("A lot"), QRect(262, 11, 49, 20));
    label(m_canvasAdvanced, "WQLabel30", QStringLiteral("A little"), QRect(103, 11, 42, 20));
    m_fieldFirstPass = textField(m_canvasAdvanced, "TextFieldFirstPass", QString(), QRect(315, 11, 50, 22), true);
    m_fieldFirstPass->installEventFilter(this);
    m_slider2 = slider(m_canvasAdvanced, "SliderSharpen2", QRect(535, 11, 107, 25), 2500, 8500, 6500);
    connect(m_slider2, &WQSlider::ValueChanged, this, &WindowPreview::SliderSharpen2_ValueChanged);
    connect(m_slider2, &WQSlider::finishedChanging, this, &WindowPreview::SliderSharpen2_finishedChanging);
    label(m_canvasAdvanced, "WQLabel33", QStringLiteral("A lot"), QRect(654, 11, 49, 20));
    label(m_canvasAdvanced, "WQLabel32", QStringLiteral("A little"), QRect(495, 11, 42, 20));
    m_fieldSecondPass = textField(m_canvasAdvanced, "TextFieldSecondPass", QString(), QRect(699, 10, 50, 22), true);
    m_fieldSecondPass->installEventFilter(this);

    // The six expert values as text, never shown: above the window's top.
    auto hiddenLabel = [&](const char* name, const char* text, const QRect& frame, bool bold = false) {
        lock(label(this, name, QString::fromLatin1(text), frame, bold, false), Lock::Left | Lock::Top);
    };
    auto hiddenField = [&](const char* name, const char* text, const QRect& frame) {
        QLineEdit* field = textField(this, name, QString::fromLatin1(text), frame, false, false);
        lock(field, Lock::Left | Lock::Top);
        return field;
    };
    hiddenLabel("WQLabel22", "Threshold", QRect(684, -71, 64, 20));
    m_fieldFirstThreshold = hiddenField("TextFieldFirstThreshold", "156", QRect(752, -72, 55, 22));
    hiddenLabel("WQLabel21", "Amount", QRect(473, -71, 55, 20));
    m_fieldFirstAmount = hiddenField("TextFieldFirstAmount", "4000", QRect(533, -72, 55, 22));
    hiddenLabel("WQLabel20", "Radius", QRect(259, -73, 55, 20));
    hiddenLabel("WQLabel19", "First Pass", QRect(88, -73, 105, 20), true);
    m_fieldFirstRad = hiddenField("TextFieldFirstRad", "20000", QRect(324, -72, 55, 22));
    m_fieldSecondRad = hiddenField("TextFieldSecondRad", "4000", QRect(326, -42, 55, 22));
    hiddenLabel("WQLabel18", "Second Pass", QRect(88, -41, 84, 20), true);
    hiddenLabel("WQLabel17", "Radius", QRect(259, -41, 55, 20));
    m_fieldSecondAmount = hiddenField("TextFieldSecondAmount", "6500", QRect(533, -39, 55, 22));
    hiddenLabel("WQLabel16", "Amount", QRect(473, -39, 55, 20));
    m_fieldSecondThreshold = hiddenField("TextFieldSecondThreshold", "156", QRect(752, -39, 55, 22));
    hiddenLabel("WQLabel15", "Threshold", QRect(684, -39, 64, 20));
    for (QLineEdit* field : {m_fieldFirstRad, m_fieldFirstAmount, m_fieldFirstThreshold, m_fieldSecondRad,
                             m_fieldSecondAmount, m_fieldSecondThreshold})
        connect(field, &QLineEdit::textChanged, this, [this, field] { hiddenFieldChanged(field); });

    // Wider than the layout's 84 points, so that the caption is read whole.
    m_checkViewAt100 = placed<VQCheckBox>(this, "VQCheckBoxViewAt100", QRect(800, 105, 110, 25));
    m_checkViewAt100->setCaption(QStringLiteral("View at 100%"));
    m_checkViewAt100->setState(false);
    m_checkViewAt100->setBgcolor(kBackground);
    m_checkViewAt100->OverrideBGColor = true;
    m_checkViewAt100->setTextColor(Qt::black);
    lock(m_checkViewAt100, Lock::Top | Lock::Right);
    connect(m_checkViewAt100, &VQCheckBox::valuedChanged, this, &WindowPreview::VQCheckBoxViewAt100_valuedChanged);

    m_canvasMini = canvas(this, "CanvasMiniPreview", QRect(550, 60, 223, 70));
    lock(m_canvasMini, Lock::Top | Lock::Right);
    m_canvasMini->Paint = [this](QPainter& g) { CanvasMiniPreview_Paint(g); };
    m_canvasMini->MouseDown = [this](int x, int y) { return CanvasMiniPreview_MouseDown(x, y); };
    m_canvasMini->MouseDrag = [this](int x, int y) { CanvasMiniPreview_MouseDrag(x, y); };
    m_canvasMini->MouseUp = [this](int x, int y) { CanvasMiniPreview_MouseUp(x, y); };
    m_canvasMini->MouseMove = [this](int x, int y) { CanvasMiniPreview_MouseMove(x, y); };
    // The navigator shows only in the 100 % view.
    m_canvasMini->setVisible(m_checkViewAt100->state());
}

ZSLabelStandard* WindowPreview::labelNamed(const char* name) const
{
    return findChild<ZSLabelStandard*>(QString::fromLatin1(name));
}

ZSLabelStandard* WindowPreview::WQLabel23() const { return labelNamed("WQLabel23"); }
ZSLabelStandard* WindowPreview::WQLabel24() const { return labelNamed("WQLabel24"); }
ZSLabelStandard* WindowPreview::WQLabel28() const { return labelNamed("WQLabel28"); }
ZSLabelStandard* WindowPreview::WQLabel29() const { return labelNamed("WQLabel29"); }
ZSLabelStandard* WindowPreview::WQLabel31() const { return labelNamed("WQLabel31"); }
ZSLabelStandard* WindowPreview::WQLabel30() const { return labelNamed("WQLabel30"); }
ZSLabelStandard* WindowPreview::WQLabel33() const { return labelNamed("WQLabel33"); }
ZSLabelStandard* WindowPreview::WQLabel32() const { return labelNamed("WQLabel32"); }
ZSLabelStandard* WindowPreview::WQLabel22() const { return labelNamed("WQLabel22"); }
ZSLabelStandard* WindowPreview::WQLabel21() const { return labelNamed("WQLabel21"); }
ZSLabelStandard* WindowPreview::WQLabel20() const { return labelNamed("WQLabel20"); }
ZSLabelStandard* WindowPreview::WQLabel19() const { return labelNamed("WQLabel19"); }
ZSLabelStandard* WindowPreview::WQLabel18() const { return labelNamed("WQLabel18"); }
ZSLabelStandard* WindowPreview::WQLabel17() const { return labelNamed("WQLabel17"); }
ZSLabelStandard* WindowPreview::WQLabel16() const { return labelNamed("WQLabel16"); }
ZSLabelStandard* WindowPreview::WQLabel15() const { return labelNamed("WQLabel15"); }

void WindowPreview::Event_Open()
{
    // The window is made over the window the user works in, so that the
    // screen holding most of it is that one's; without a screen, the
    // primary one.
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        move(active->geometry().center() - rect().center());
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int index = Globals::ScreenIndex(geometry(), true, Globals::screenRects());
    QScreen* screen = index >= 0 && index < screens.size() ? screens.at(index) : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->availableGeometry());
    // The controls follow their anchors now, also before the window shows.
    m_anchors->apply(this);

    PopulateCurrentSharpeningFromPrefs();
    MapCurrentSharpeningToFields();
    showSettingPanel(m_radioBasic->state());
}

void WindowPreview::showSettingPanel(bool basic)
{
    m_canvasBasic->setVisible(basic);
    m_canvasAdvanced->move(m_canvasAdvanced->x(), m_canvasBasic->y());
    m_anchors->retake(m_canvasAdvanced);
    m_canvasAdvanced->setVisible(!basic);
}

void WindowPreview::showWindow()
{
    show();
    raise();
    activateWindow();
}

int WindowPreview::canvasWidth() const
{
    return m_canvasPreview->width();
}

int WindowPreview::canvasHeight() const
{
    return m_canvasPreview->height();
}

bool WindowPreview::at100() const
{
    return m_checkViewAt100->state();
}

QSize WindowPreview::albumSize() const
{
    return m_subject.albumSize ? m_subject.albumSize() : QSize();
}

bool WindowPreview::rendering() const
{
    return m_rendering;
}

void WindowPreview::Setup()
{
    if (m_closed)
        return;
    m_status->setText(QStringLiteral("Processing..."));
    if (!m_queue) {
        // The spread is taken once, with the first rendering.
        const SpreadPtr spread = m_subject.currentSpread ? m_subject.currentSpread() : SpreadPtr();
        const QSize album = albumSize();
        if (!spread || album.isEmpty()) {
            m_status->setText(QString());
            return;
        }
        m_queue = std::make_unique<PreviewRenderQueue>(std::make_unique<PreviewRender>(*spread, album));
        connect(m_queue.get(), &PreviewRenderQueue::rendered, this, &WindowPreview::picturesRendered);
    }
    // The 100 % picture of settings no longer chosen goes before the next
    // is drawn: a spread at print size is the largest thing the preview
    // holds. Its side shows again when the new one comes.
    if (!SpreadPictureViewAt100Sharpened.isNull()) {
        SpreadPictureViewAt100Sharpened = QImage();
        m_canvasPreview->update();
    }
    askForPictures();
}

void WindowPreview::askForPictures()
{
    if (m_closed || !m_queue)
        return;
    const double retina = widgetRetina();
    const QSize fitted(int(canvasWidth() * retina), int(canvasHeight() * retina));
    m_askedRegion = at100() ? regionForView() : QRect();
    m_status->setText(QStringLiteral("Processing..."));
    m_lastRequest = m_queue->request(currentSharpening ? *currentSharpening : Sharpening(), fitted, m_askedRegion);
    m_rendering = true;
}

QRect WindowPreview::viewAt100() const
{
    const QRect album(QPoint(), albumSize());
    return QRect(int(viewAt100X), int(viewAt100Y), canvasWidth(), canvasHeight()) & album;
}

QRect WindowPreview::regionForView() const
{
    const QRect view = viewAt100();
    const int marginX = canvasWidth() / 4;
    const int marginY = canvasHeight() / 4;
    return view.adjusted(-marginX, -marginY, marginX, marginY) & QRect(QPoint(), albumSize());
}

void WindowPreview::followView()
{
    if (m_closed || !m_queue || !at100())
        return;
    const QRect view = viewAt100();
    if (view.isEmpty() || m_askedRegion.contains(view))
        return;
    askForPictures();
}

void WindowPreview::picturesRendered(const PreviewPictures& pictures)
{
    if (m_closed)
        return;
    if (SpreadPictureOriginal.isNull())
        SpreadPictureOriginal = pictures.original;
    SpreadPictureSharpened = pictures.sharpened;
    // In the fitted view no 100 % picture is held.
    SpreadPictureViewAt100Original = pictures.original100;
    SpreadPictureViewAt100Sharpened = pictures.sharpened100;
    SpreadPictureViewAt100Region = pictures.region100;
    m_warnings = pictures.warnings;
    m_canvasPreview->update();
    // Pictures of an earlier request may still arrive while a newer one is
    // made; "Processing..." stays until the newest are in.
    m_rendering = pictures.request != m_lastRequest;
    if (!m_rendering)
        m_status->setText(QString());
}

void WindowPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QTimer::singleShot(0, this, [this] { followView(); });
}

void WindowPreview::closeEvent(QCloseEvent* event)
{
    Event_Close();
    QWidget::closeEvent(event);
}

void WindowPreview::Event_Close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_timer1->stop();
    m_timerDelayTextChange->stop();
    // A rendering under way finishes on its own thread, unseen.
    const bool previewed = m_queue != nullptr;
    m_queue.reset();
    m_rendering = false;
    SpreadPictureOriginal = QImage();
    if (previewed && m_subject.redrawEditor)
        m_subject.redrawEditor();
    if (WithParent && settingsWindow)
        StepAside::showAgain(settingsWindow);
}

void WindowPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Event_KeyDownEscape();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool WindowPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_fieldFirstPass || watched == m_fieldSecondPass)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == m_fieldFirstPass)
            return TextFieldFirstPass_KeyDown(key);
        return TextFieldSecondPass_KeyDown(key);
    }
    return QWidget::eventFilter(watched, event);
}
