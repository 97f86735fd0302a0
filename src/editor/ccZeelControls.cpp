// The panel's controls, made in one fixed order in three steps: the main
// area, the tools panel, and the pop-ups, tabs and timers. A control made
// later lies above the ones made before it.
#include "editor/ccZeel.h"

#include "ui/ControlAnchors.h"
#include "ui/PopupDismissal.h"
#include "widgets/FocusMark.h"
#include "widgets/PictureResources.h"

#include <QFont>

namespace {

const QColor kPanelGrey(0xEA, 0xEA, 0xEA);
const QColor kToolsGrey(0xF2, 0xF2, 0xF2);

// Each picture is named in a picture("…") call of its own, so a check of
// the source finds every name the panel draws.
QImage picture(const char* name)
{
    return PictureResources::picture(QString::fromLatin1(name));
}

void setIconPictures(ZSButtonIcon* b, const QImage& down, const QImage& hover, const QImage& up)
{
    b->iconPictureDown = down;
    b->iconPictureHover = hover;
    b->iconPictureUp = up;
}

void setIconPicture(ZSButtonIcon* b, const QImage& all)
{
    setIconPictures(b, all, all, all);
}

void setPictures(ZSButtonPicture* b, const QImage& picture)
{
    b->pictureDown = picture;
    b->pictureHover = picture;
    b->pictureUp = picture;
}

void setIconColours(ZSButtonIcon* b, const QColor& state, const QColor& background)
{
    b->setBGColorForAll(background);
    b->colorUp = state;
    b->colorHover = state;
    b->colorDown = state;
}

void setupScrollBar(ZSScrollBar* bar, bool live, const QColor& knob, bool customKnob)
{
    bar->horizontal = false;
    bar->LiveScroll = live;
    bar->Minimum = 0;
    bar->setMaximum(0);
    bar->setValue(0);
    bar->PageStep = -1;
    bar->BackgroundColorResting = QColor(0xF2, 0xF2, 0xF2);
    bar->BackgroundColorHover = QColor(0xFF, 0xFF, 0xFF);
    bar->KnobColor = knob;
    bar->CustomKnobColor = customKnob;
    bar->transparentBG = false;
    bar->setFocusPolicy(Qt::NoFocus);
}

void setupOutputButton(ZSButtonPicture* b, const QImage& face, const char* helpTag)
{
    setPictures(b, face);
    b->setToolTip(QString::fromLatin1(helpTag));
    b->setBGColorForStupidWindoze(kPanelGrey);
    b->setState(QStringLiteral("up"));
    b->sticky = false;
}

void setupSlider(WQSlider* s, int max, double value)
{
    s->min = 0;
    s->max = max;
    s->AllowDecimals = false;
    s->FireChangedEvent = true;
    s->liveUpdate = true;
    s->OverRideBGcolor = false;
    s->BGColorOverride = QColor(0x23, 0x23, 0x23);
    s->joinedTop = false;
    s->joinedBottom = false;
    s->setValue(value);
}

const char* const kDesignOrigin = "designOrigin";

} // namespace

QPoint ccZeel::designOrigin(QWidget* parent) const
{
    if (!parent || parent == this)
        return QPoint(0, 0);
    return parent->property(kDesignOrigin).toPoint();
}

template <class T>
T* ccZeel::add(const char* name, QWidget* parent, int left, int top, int width, int height, unsigned locks, bool shown)
{
    QWidget* host = parent ? parent : this;
    auto* control = new T(host);
    control->setObjectName(QString::fromLatin1(name));
    const QPoint origin = designOrigin(host);
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
    control->setProperty(kDesignOrigin, QPoint(left, top));
    const QSize parentDesignSize = host == this ? QSize(DesignWidth, DesignHeight) : host->property("designSize").toSize();
    control->setProperty("designSize", QSize(width, height));
    m_anchors->lock(control, locks, parentDesignSize);
    if (host != this)
        m_anchors->watch(host);
    control->setVisible(shown);
    return control;
}

PanelTimer* ccZeel::addTimer(const char* name, int mode, int period)
{
    auto* timer = new PanelTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setPeriod(period);
    timer->setMode(mode);
    return timer;
}

QWidget* ccZeel::addBox(const char* name, QWidget* parent, int left, int top, int width, int height, unsigned locks)
{
    auto* box = add<QWidget>(name, parent, left, top, width, height, locks, true);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xFF));
    box->setPalette(palette);
    return box;
}

QLineEdit* ccZeel::addField(const char* name, QWidget* parent, int left, int top, const char* text)
{
    auto* field = add<QLineEdit>(name, parent, left, top, 25, 12, Lock::Left | Lock::Top, true);
    field->setText(QString::fromLatin1(text));
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    QFont font = field->font();
    font.setPointSize(9);
    field->setFont(font);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; color: #000000; border: none; padding: 0; }"));
    field->installEventFilter(this);
    return field;
}

WQSlider* ccZeel::addSlider(const char* name, int left, int top, int width, int max, double value)
{
    auto* s = add<WQSlider>(name, RectangleTools(), left, top, width, 20, Lock::Left | Lock::Top, true);
    s->FireChangedEvent = false;
    setupSlider(s, max, value);
    return s;
}

ZSButtonIcon* ccZeel::addToolButton(const char* name, int left, int top, int width, int height, const QImage& face,
                                    const QString& state, bool sticky, const char* helpTag)
{
    auto* b = add<ZSButtonIcon>(name, RectangleTools(), left, top, width, height, Lock::Left | Lock::Top, true);
    setIconPicture(b, face);
    setIconColours(b, kToolsGrey, kPanelGrey);
    b->setState(state);
    b->sticky = sticky;
    b->setToolTip(QString::fromLatin1(helpTag));
    return b;
}

ZSLabelLight* ccZeel::addToolLabel(const char* name, int left, int top, int width, const char* text)
{
    auto* label = add<ZSLabelLight>(name, RectangleTools(), left, top, width, 17, Lock::Left | Lock::Top, true);
    label->setText(QString::fromLatin1(text));
    return label;
}

void ccZeel::_CreateControls0()
{
    const unsigned L = Lock::Left, T = Lock::Top, R = Lock::Right, B = Lock::Bottom;

    auto* menu = new ZeelMenu(this);
    menu->setObjectName(QStringLiteral("ZeelMenu1"));

    auto* label6 = add<QLabel>("Label6", nullptr, 174, -117, 648, 20, L | T | R, false);
    label6->setText(QString());

    auto* timer1 = addTimer("Timer1", 2, 50);
    connect(timer1, &PanelTimer::Action, this, [this, timer1] { Timer1_Action(timer1); });
    addTimer("TimerDelayRefresh", 0, 7000);

    auto* bar1 = add<ZSScrollBar>("ZSScrollBar1", nullptr, 986, 454, 15, 114, R | B, true);
    setupScrollBar(bar1, true, QColor(0x33, 0x33, 0x33), false);

    auto* strip = add<ImageBrowser>("ImageBrowser1", nullptr, 40, 454, 946, 114, L | R | B, true);
    strip->cellWidth = 80;
    strip->hideUsed = true;
    strip->hideUsedImages = false;
    strip->updateHideUsedImages = true;
    connect(strip, &ImageBrowser::Open, this, [this, strip] { ImageBrowser1_Open(strip); });
    connect(strip, &ImageBrowser::ImageAddedProgress, this,
            [this, strip](qint64 done, qint64 total) { ImageBrowser1_ImageAddedProgress(strip, done, total); });
    connect(strip, &ImageBrowser::ImageAddedProgressDone, this,
            [this, strip] { ImageBrowser1_ImageAddedProgressDone(strip); });

    auto* drop = add<ZSButtonIcon>("ZSButtonIconDrop", strip, 478, 455, 112, 112, L | T | B, true);
    setIconPicture(drop, picture("drophere"));
    setIconColours(drop, kPanelGrey, kPanelGrey);
    drop->setState(QStringLiteral("down"));
    drop->sticky = true;

    auto* feedback = add<CCFeedback>("CCFeedback1", nullptr, 1391, 431, 293, 358, T | R | B, false);
    feedback->setAutoFillBackground(false);

    auto* splitter = add<EditorCanvas>("CanvasToolBarResize", nullptr, 10, 454, 18, 18, L | B, true);
    splitter->setFocusPolicy(Qt::NoFocus);
    splitter->MouseEnter = [this, splitter] { CanvasToolBarResize_MouseEnter(splitter); };
    splitter->MouseExit = [this, splitter] { CanvasToolBarResize_MouseExit(splitter); };
    splitter->MouseMove = [this, splitter](int x, int y) { CanvasToolBarResize_MouseMove(splitter, x, y); };
    splitter->MouseDrag = [this, splitter](int x, int y) { CanvasToolBarResize_MouseDrag(splitter, x, y); };
    splitter->MouseUp = [this, splitter](int x, int y) { CanvasToolBarResize_MouseUp(splitter, x, y); };
    splitter->MouseDown = [this, splitter](int x, int y) { return CanvasToolBarResize_MouseDown(splitter, x, y); };
    splitter->Paint = [this, splitter](QPainter& g) { CanvasToolBarResize_Paint(splitter, g); };

    auto* canvas = add<EditorCanvas>("CanvasPreview", nullptr, 40, 50, 605, 390, L | T | R | B, true);
    canvas->setFocusPolicy(Qt::StrongFocus);
    canvas->KeyDown = [this](const QString& key) { return KeyHandler(key); };
    canvas->Paint = [this](QPainter& g) { CanvasPreview_Paint(g); };

    auto* designs = add<WQGridListbox>("WQGridListboxDesigns", nullptr, 693, 53, 281, 338, T | R | B, true);
    designs->singleCellSectionOnly = true;
    designs->bgcol = kToolsGrey;
    designs->maxThumbnail = 118;
    designs->forDesignLayouts = true; // what its open handler sets
    designs->setGridCount(0);
    // The grid shows the desktop's focus ring; the canvas and the image
    // strip, which take the keys too, show none.
    FocusMark::follow(designs);

    add<EditorCanvas>("CanvasSpreadTools", nullptr, 242, 0, 210, 38, L | T, true)->setFocusPolicy(Qt::NoFocus);
    auto* popup = add<ZSPopup>("ZSPopupSpreads", CanvasSpreadTools(), 247, 15, 200, 23, L | T, true);
    popup->Options = {QStringLiteral("Spread 1")};
    popup->setCurrentText(QStringLiteral("Spread 1"));

    setupOutputButton(add<ZSButtonPicture>("WQButtonShuffle", nullptr, 719, 409, 114, 33, R | B, false),
                      picture("mixitup"), "[ Spacebar ]");
    setupOutputButton(add<ZSButtonPicture>("WQButtonBack", nullptr, 693, 409, 26, 33, R | B, false),
                      picture("mixitupback"), "[ Shift + Spacebar ]");
    setupOutputButton(add<ZSButtonPicture>("WQButtonConfigureZeel", nullptr, 846, 409, 26, 33, R | B, true),
                      picture("zeelitfolder"), "");
    setupOutputButton(add<ZSButtonPicture>("WQButtonZeel", nullptr, 872, 409, 114, 33, R | B, true),
                      picture("zeelit"), "");
    connect(WQButtonConfigureZeel(), &ZSButtonPicture::Action, this, &ccZeel::WQButtonConfigureZeel_Action);
    connect(WQButtonZeel(), &ZSButtonPicture::Action, this, &ccZeel::WQButtonZeel_Action);

    auto* previous = add<ZSButtonIcon>("WQButtonIconPrevious", nullptr, 0, 193, 44, 44, L | T, true);
    setIconPicture(previous, picture("arrowleft"));
    setIconColours(previous, kPanelGrey, kPanelGrey);
    previous->setToolTip(QStringLiteral("Previous Spread"));
    previous->setState(QStringLiteral("up"));
    auto* next = add<ZSButtonIcon>("WQButtonIconNext", nullptr, 649, 193, 44, 44, T | R, true);
    setIconPicture(next, picture("arrowright"));
    setIconColours(next, kPanelGrey, kPanelGrey);
    next->setToolTip(QStringLiteral("Next Spread"));
    next->setState(QStringLiteral("up"));
    connect(previous, &ZSButtonIcon::Action, this, &ccZeel::WQButtonIconPrevious_Action);
    connect(next, &ZSButtonIcon::Action, this, &ccZeel::WQButtonIconNext_Action);

    auto* firstSave = addTimer("TimerCheckFirstSave", 0, 300000);
    connect(firstSave, &PanelTimer::Action, this, [this] { FirstSavePrompt(true); });

    auto* background = add<WQColorSelector>("WQColorSelectorSpreadBackground", nullptr, 1111, 49, 45, 20, L | T, false);
    background->c = QColor(0, 0, 0);
    background->trans = false;

    // --- the tools panel ---
    auto* tools = add<WQRectangle>("RectangleTools", nullptr, 1050, 101, 293, 399, T | R | B, false);
    tools->FillColor = kToolsGrey;
    tools->BorderWidth = 0;
    tools->installEventFilter(this);

    auto* corners = addSlider("WQSliderRoundedCorners", 1150, 220, 126, 250, 0);
    connect(corners, &WQSlider::ValueChanged, this, [this, corners] { WQSliderRoundedCorners_ValueChanged(corners); });
    connect(corners, &WQSlider::finishedChanging, this,
            [this] { sliderFinishedChanging(QStringLiteral("Adjusting corners")); });
    addToolLabel("LabelStyles211", 1065, 219, 69, "Corners");

    auto* lock = add<ZSButtonIcon>("WQButtonText2", tools, 1118, 167, 20, 36, L | T, true);
    setIconPictures(lock, picture("lockmarginborder"), picture("lockmarginborder"), picture("unlockmarginborder"));
    setIconColours(lock, kToolsGrey, kToolsGrey);
    lock->setState(QStringLiteral("up"));
    lock->sticky = true;
    connect(lock, &ZSButtonIcon::Action, this, [this, lock] { WQButtonText2_Action(lock); });

    addToolLabel("LabelStyles25", 1065, 371, 68, "Color box");
    auto* colourBox = addToolButton("WQButtonIconColorBox", 1150, 373, 33, 33, picture("colorbox"),
                                    QStringLiteral("up"), false, "Add Color Box...");
    connect(colourBox, &ZSButtonIcon::Action, this, [this] { ActionAddColorBox(); });
    auto* stroke = add<WQColorSelector>("WQColorSelectorStroke", tools, 1150, 290, 45, 20, L | T, true);
    stroke->c = QColor(0, 0, 0);
    stroke->trans = false;
    auto* spreadBleed = addToolButton("ZSButtonSpreadBleed", 1248, 457, 33, 23, picture("spreadbleed"),
                                      QStringLiteral("down"), true, "Bleed to Spread");
    connect(spreadBleed, &ZSButtonIcon::Action, this, [this] { ActionFillSpreadBleed(false); });
}

void ccZeel::_CreateControls1()
{
    const unsigned L = Lock::Left, T = Lock::Top;
    WQRectangle* tools = RectangleTools();

    auto* pageBleed = addToolButton("ZSButtonIconPageBleed", 1220, 457, 21, 23, picture("pagebleed"),
                                    QStringLiteral("down"), true, "Bleed to Page");
    connect(pageBleed, &ZSButtonIcon::Action, this, [this] { ActionFillPageBleed(false); });
    auto* spreadFill = addToolButton("ZSButtonIconSpreadFill", 1175, 457, 33, 23, picture("spreadfill"),
                                     QStringLiteral("down"), true, "Maximize to Spread");
    connect(spreadFill, &ZSButtonIcon::Action, this, [this] { ActionMaxSpread(nullptr); });
    auto* pageFill = addToolButton("ZSButtonIconPageFill", 1150, 457, 18, 23, picture("pagefill"),
                                   QStringLiteral("down"), true, "Maximize to Page");
    connect(pageFill, &ZSButtonIcon::Action, this, [this] { ActionMaxPage(nullptr); });
    addToolLabel("LabelStyles24", 1065, 457, 68, "Maximize");
    auto* right = addToolButton("ZSButtonIconLayout3", 1236, 418, 33, 23, picture("alignright"),
                                QStringLiteral("down"), true, "");
    connect(right, &ZSButtonIcon::Action, this, [this] { ActionCenterRight(); });
    auto* centre = addToolButton("ZSButtonIconLayout2", 1193, 418, 33, 23, picture("aligncentre"),
                                 QStringLiteral("down"), true, "");
    connect(centre, &ZSButtonIcon::Action, this, [this] { ActionCenter(); });
    auto* left = addToolButton("ZSButtonIconCenterLeft", 1150, 418, 33, 23, picture("alignleft"),
                               QStringLiteral("down"), true, "");
    connect(left, &ZSButtonIcon::Action, this, [this] { ActionCenterLeft(); });
    addToolLabel("LabelStyles23", 1065, 419, 68, "Center");
    addToolLabel("LabelStyles1", 1065, 323, 68, "Text");

    auto* opacity = addSlider("WQSliderOpacity", 1150, 252, 126, 100, 0);
    connect(opacity, &WQSlider::ValueChanged, this, [this, opacity] { WQSliderOpacity_ValueChanged(opacity); });
    connect(opacity, &WQSlider::finishedChanging, this,
            [this] { sliderFinishedChanging(QStringLiteral("Adjusting opacity")); });
    addToolLabel("LabelStyles22", 1065, 254, 69, "Opacity");
    auto* text = addToolButton("WQButtonText", 1150, 325, 33, 33, picture("texttool"), QStringLiteral("up"), false,
                               "Add text...");
    connect(text, &ZSButtonIcon::Action, this, [this] { WQButtonText_Action(); });
    addToolLabel("LabelStyles", 1065, 121, 68, "Color");

    auto* strokeSlider = addSlider("WQSliderStroke", 1210, 290, 66, 30, 0);
    connect(strokeSlider, &WQSlider::ValueChanged, this,
            [this, strokeSlider] { WQSliderStroke_ValueChanged(strokeSlider); });
    connect(strokeSlider, &WQSlider::finishedChanging, this,
            [this] { sliderFinishedChanging(QStringLiteral("Adjusting stroke")); });
    addToolLabel("LabelStyles21", 1065, 289, 69, "Stroke");
    addToolLabel("LabelStyles2", 1065, 167, 53, "Margin");

    auto* margin = addSlider("WQSliderMargin", 1150, 165, 126, 250, 50);
    connect(margin, &WQSlider::ValueChanged, this, [this, margin] { WQSliderMargin_ValueChanged(margin); });
    connect(margin, &WQSlider::finishedChanging, this,
            [this] { sliderFinishedChanging(QStringLiteral("Adjusting Margin")); });
    addToolLabel("LabelStyles214", 1065, 186, 53, "Border");
    auto* border = addSlider("WQSliderBorder", 1150, 185, 126, 250, 0);
    connect(border, &WQSlider::ValueChanged, this, [this, border] { WQSliderBorder_ValueChanged(border); });
    connect(border, &WQSlider::finishedChanging, this,
            [this] { sliderFinishedChanging(QStringLiteral("Adjusting border")); });

    auto* bgSwatch = add<EditorCanvas>("CanvasBGColor", tools, 1150, 114, 58, 38, L | T, true);
    bgSwatch->HelpTag = QStringLiteral("Spread Background");
    bgSwatch->setToolTip(bgSwatch->HelpTag);
    bgSwatch->MouseDown = [](int, int) { return true; };
    auto* marginSwatch = add<EditorCanvas>("CanvasMarginColor", tools, 1220, 114, 58, 38, L | T, true);
    marginSwatch->HelpTag = QStringLiteral("Margin & Border Color");
    marginSwatch->setToolTip(marginSwatch->HelpTag);
    marginSwatch->MouseDown = [](int, int) { return true; };

    auto* linked = add<WQSliderDouble>("WQSliderDouble1", tools, 1150, 165, 126, 40, L | T, false);
    linked->min = 0;
    linked->max = 250;
    linked->AllowDecimals = false;
    linked->FireChangedEvent = false;
    linked->setValue(0);
    linked->FireChangedEvent = true;
    linked->rail1Top = 0;
    linked->rail2Top = 0;
    connect(linked, &WQSliderDouble::ValueChanged, this, [this, linked] { WQSliderDouble1_ValueChanged(linked); });
    connect(linked, &WQSliderDouble::finishedChanging, this,
            [this] { sliderFinishedChanging(QStringLiteral("Adjusting border")); });

    addBox("Rectangle5", tools, 1292, 289, 36, 20, L | T);
    QWidget* opacityBox = addBox("Rectangle4", tools, 1292, 254, 36, 20, L | T);
    addField("TextFieldOpacity", opacityBox, 1298, 259, "0");
    addBox("Rectangle1", tools, 1292, 220, 36, 20, L | T);
    addBox("Rectangle2", tools, 1292, 190, 36, 20, L | T);
    addBox("Rectangle3", tools, 1292, 165, 36, 20, L | T);
    addField("TextFieldBorder", tools, 1298, 194, "0");
    addField("TextFieldCorner", tools, 1298, 224, "0");
}

void ccZeel::_CreateControls2()
{
    const unsigned L = Lock::Left, T = Lock::Top, R = Lock::Right, B = Lock::Bottom;

    addField("TextFieldStroke", RectangleTools(), 1298, 293, "0");
    addField("TextFieldMargin", RectangleTools(), 1298, 170, "50");

    add<CCBubbleWindowGeneric>("CCBubbleWindowGeneric1", nullptr, 37, -116, 125, 112, L | T, true);
    add<CCBubbleWindowBGColor>("CCBubbleWindowBGColor1", nullptr, 594, -166, 125, 105, L | T, false);
    add<CCMarginColor>("CCMarginColor1", nullptr, 768, -146, 121, 76, L | T, false);
    wireColourChoosers();
    auto* spreads = add<CCSpreadSelector>("CCSpreadSelector1", nullptr, 1355, -116, 710, 490, L | T, false);
    spreads->ccs = this;
    auto closeStrip = [this] {
        CCSpreadSelector1()->hide();
        CCBubbleWindowGeneric1()->hide();
        DrawPreview(true, -1);
    };
    connect(spreads, &CCSpreadSelector::MouseExit, this, [this, closeStrip] {
        if (CCSpreadSelector1()->isVisible())
            closeStrip();
    });
    connect(spreads, &CCSpreadSelector::hideParent, this, closeStrip);
    // Like a menu, the strip goes when the pointer moves away from it, its
    // backdrop and the pop-up that opened it, or when another window (a
    // question, another program) takes the input.
    new PopupDismissal(
        spreads,
        [this] {
            QRect zone;
            for (const QWidget* w : {static_cast<QWidget*>(CCSpreadSelector1()),
                                     static_cast<QWidget*>(CCBubbleWindowGeneric1()),
                                     static_cast<QWidget*>(ZSPopupSpreads())})
                if (w && w->isVisible())
                    zone = zone.united(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
            return zone;
        },
        [this, closeStrip] {
            if (CCSpreadSelector1()->isVisible())
                closeStrip();
        });

    auto* status = add<QLabel>("LabelStatus", nullptr, 1050, 505, 106, 23, L | B, false);
    status->setText(QStringLiteral(" "));
    status->setStyleSheet(QStringLiteral("color: #666666;"));

    auto* crop = add<CCCrop>("CCCrop1", nullptr, 1034, 526, 354, 73, L | T | R | B, false);
    crop->ccs = this;

    auto* progress = add<ZSProgressBar>("ZSProgressBar1", nullptr, 37, 439, 605, 6, L | R | B, false);
    progress->min = 0;
    progress->Maximum = 100;
    progress->setValue(0);
    progress->BGColorForStupidWindoze = kPanelGrey;
    progress->overRideBackgroundColor = false;

    QWidget* tabStrip = add<QWidget>("Rectangle6", nullptr, 693, 0, 308, 53, T | R, true);
    tabStrip->setAutoFillBackground(true);
    QPalette palette = tabStrip->palette();
    palette.setColor(QPalette::Window, kPanelGrey);
    tabStrip->setPalette(palette);

    struct Tab {
        const char* name;
        int left;
        const char* state;
        QImage selected, hover, up;
    };
    const Tab tabs[] = {
        {"ZSButtonIconLayout", 715, "down", picture("rightnavlayoutselected"), picture("rightnavlayouthover"),
         picture("rightnavlayout")},
        {"ZSButtonIconTools", 798, "up", picture("rightnavtoolselected"), picture("rightnavtoolhover"),
         picture("rightnavtool")},
        {"ZSButtonIconFeedback", 881, "up", picture("rightnavfeedbackselected"), picture("rightnavfeedbackhover"),
         picture("rightnavfeedback")}};
    for (const Tab& tab : tabs) {
        auto* b = add<ZSButtonIcon>(tab.name, nullptr, tab.left, 18, 83, 20, T | R, true);
        setIconPictures(b, tab.selected, tab.hover, tab.up);
        b->setState(QString::fromLatin1(tab.state));
        b->sticky = true;
        setIconColours(b, kPanelGrey, kPanelGrey);
    }
    connect(ZSButtonIconLayout(), &ZSButtonIcon::Action, this, [this] { ZSButtonIconLayout_Action(ZSButtonIconLayout()); });
    connect(ZSButtonIconTools(), &ZSButtonIcon::Action, this, [this] { ZSButtonIconTools_Action(ZSButtonIconTools()); });
    connect(ZSButtonIconFeedback(), &ZSButtonIcon::Action, this,
            [this] { ZSButtonIconFeedback_Action(ZSButtonIconFeedback()); });

    auto* toolsBar = add<ZSScrollBar>("ZSScrollBar2", nullptr, 1038, 51, 12, 338, T | R | B, false);
    setupScrollBar(toolsBar, true, QColor(0x99, 0x99, 0x99), true);
    connect(toolsBar, &ZSScrollBar::ValueChanged, this,
            [this, toolsBar](qint64 v) { ZSScrollBar2_ValueChanged(toolsBar, v); });

    auto* tipTimer = addTimer("TimerFirstRunToolTip", 0, 300000);
    connect(tipTimer, &PanelTimer::Action, this, [this, tipTimer] { TimerFirstRunToolTip_Action(tipTimer); });
    auto* fuzzy = addTimer("TimerFuzzyLoad", 0, 200);
    connect(fuzzy, &PanelTimer::Action, this, [this, fuzzy] { TimerFuzzyLoad_Action(fuzzy); });

    auto* designsBar = add<ZSScrollBar>("ZSScrollBar3", nullptr, 974, 53, 12, 338, T | R | B, false);
    setupScrollBar(designsBar, false, QColor(0x99, 0x99, 0x99), true);
    connect(designsBar, &ZSScrollBar::ValueChanged, this,
            [this, designsBar](qint64 v) { ZSScrollBar3_ValueChanged(designsBar, v); });
}
