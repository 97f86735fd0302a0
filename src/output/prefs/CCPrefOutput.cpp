#include "output/prefs/CCPrefOutput.h"

#include "editor/colours/BubblePanels.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "widgets/MenuPopUp.h"
#include "widgets/PictureResources.h"
#include "widgets/controls/VQCheckBox.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQRectangle.h"
#include "widgets/WQSlider.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSLabelLightSmall.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/CCTextField.h"

#include <QPainter>
#include <algorithm>
#include <tuple>
#include <cmath>

namespace {

const QColor kStoredLabelText(0x66, 0x66, 0x66);
const QColor kPaleBox(0xF8, 0xF8, 0xF8);
const QColor kButtonGrey(0xEA, 0xEA, 0xEA);
const QColor kTabGrey(0xF2, 0xF2, 0xF2);
constexpr const char* kTabIndex = "folvaneTabIndex";

// Makes a control of the pane under its name. Its frame is given in the
// pane's coordinates, also when it sits on a page canvas (it is then placed
// inside the canvas where that frame falls).
template <typename T>
T* make(QWidget* pane, const char* name, const QRect& frame, int tab, QWidget* page = nullptr, bool shown = true)
{
    auto* control = new T(page ? page : pane);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(page ? frame.translated(-page->x(), -page->y()) : frame);
    control->setProperty(kTabIndex, tab);
    control->setVisible(shown);
    return control;
}

template <typename Label>
Label* label(QWidget* pane, const char* name, const QString& text, const QRect& frame, int tab, QWidget* page,
             bool shown = true)
{
    auto* l = make<Label>(pane, name, frame, tab, page, shown);
    l->setText(text);
    l->setTextColor(kStoredLabelText);
    l->setTransparent(true);
    l->setWordWrap(false);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

VQCheckBox* checkBox(QWidget* pane, const char* name, const QString& caption, const QRect& frame, int tab,
                     QWidget* page)
{
    auto* box = make<VQCheckBox>(pane, name, frame, tab, page);
    box->setCaption(caption);
    box->setState(false);
    box->setBgcolor(kPaleBox);
    box->OverrideBGColor = false;
    box->setTextColor(Qt::black);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

CCTextFieldSmall* textField(QWidget* pane, const char* name, const QString& text, const QRect& frame, int tab,
                            QWidget* page, bool shown = true)
{
    auto* field = make<CCTextFieldSmall>(pane, name, frame, tab, page, shown);
    field->setCueTextDefault(QString());
    field->setPasswordField(false);
    field->OverrideBGColor = false;
    field->setBgcolor(Qt::black);
    field->setTextDefault(text);
    return field;
}

WQSlider* slider(QWidget* pane, const char* name, const QRect& frame, int tab, QWidget* page, int max, double value,
                 bool shown = true)
{
    auto* s = make<WQSlider>(pane, name, frame, tab, page, shown);
    s->min = 0;
    s->max = max;
    s->AllowDecimals = false;
    s->FireChangedEvent = true;
    s->liveUpdate = true;
    s->OverRideBGcolor = false;
    s->BGColorOverride = QColor(0x23, 0x23, 0x23);
    s->setFocusPolicy(Qt::StrongFocus);
    s->setValue(value);
    return s;
}

ZSPopup* popup(QWidget* pane, const char* name, const QRect& frame, int tab, QWidget* page, const QStringList& options)
{
    // Made hidden: showing polishes the pop-up, which raises its Open, and
    // that must find the handler that gives it its options.
    auto* p = make<ZSPopup>(pane, name, frame, tab, page, false);
    p->controlColor = kStoredLabelText;
    p->setCurrentText(QString());
    p->setFocusPolicy(Qt::StrongFocus);
    // The options are the pop-up's own; a click shows them at the pointer.
    QObject::connect(p, &PopupLook::Open, p, [p, options] { p->Options = options; });
    p->PopupOptions = [](QMenu& menu) { return MenuPopUp::popUp(menu); };
    p->setVisible(true);
    return p;
}

ZSButtonPicture* pictureButton(QWidget* pane, const char* name, const char* picture, const QRect& frame, int tab,
                               QWidget* page, bool takesFocus)
{
    auto* b = make<ZSButtonPicture>(pane, name, frame, tab, page);
    const QImage face = PictureResources::picture(QString::fromLatin1(picture));
    b->pictureUp = face;
    b->pictureHover = face;
    b->pictureDown = face;
    b->setState(QStringLiteral("up"));
    b->sticky = false;
    b->setBGColorForStupidWindoze(kButtonGrey);
    b->setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
    return b;
}

ZSButtonIcon* tabButton(QWidget* pane, const char* name, int top, const char* state, const char* up,
                        const char* hover, const char* down, int tab)
{
    auto* b = make<ZSButtonIcon>(pane, name, QRect(0, top, 300, 50), tab);
    b->iconPictureUp = PictureResources::picture(QString::fromLatin1(up));
    b->iconPictureHover = PictureResources::picture(QString::fromLatin1(hover));
    b->iconPictureDown = PictureResources::picture(QString::fromLatin1(down));
    b->setState(QString::fromLatin1(state));
    b->sticky = true;
    b->setBGColorForAll(kTabGrey);
    b->colorDown = kTabGrey;
    b->colorHover = kButtonGrey;
    b->colorUp = kButtonGrey;
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void fillLight(QPainter& g, const QWidget* canvas)
{
    g.fillRect(canvas->rect(), widgetEnvironment().theme.dayModeBackgroundLight);
}

// Keyboard order within one container: its focusable children by their
// tab index.
void orderTabs(QWidget* container)
{
    QList<QWidget*> children;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->property(kTabIndex).isValid() && w->focusPolicy() != Qt::NoFocus)
            children << w;
    }
    std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
        return a->property(kTabIndex).toInt() < b->property(kTabIndex).toInt();
    });
    for (int i = 1; i < children.size(); ++i)
        QWidget::setTabOrder(children[i - 1], children[i]);
}

} // namespace

CCPrefOutput::CCPrefOutput(QWidget* parent) : OutputSettingsPane(parent)
{
    Layout();
    CreateControls();
    ConnectGeneralPage();
    ConnectDesignPage();
    ConnectColourDefaults();
    connectSharpeningButton();
    Event_Open();
}

void CCPrefOutput::Layout()
{
    setObjectName(QStringLiteral("CCPrefOutput1"));
    setGeometry(32, 32, kWidth, kHeight);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void CCPrefOutput::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    orderTabs(this);
    orderTabs(CanvasDesign());
    orderTabs(CanvasGeneral());
}

// The backdrop, the Design canvas and the Design page up to the stroke
// colour.
void CCPrefOutput::_CreateControls0()
{
    auto* backdrop = make<WQRectangle>(this, "Rectangle2", QRect(300, 0, 395, 562), 84);
    backdrop->FillColor = kTabGrey;
    backdrop->BorderWidth = 0;
    backdrop->BorderColor = Qt::black;

    auto* design = make<PaneCanvas>(this, "CanvasDesign", QRect(300, kDesignBuiltTop, 395, 386), 67, nullptr, false);
    design->setFocusPolicy(Qt::NoFocus);
    design->Paint = [design](QPainter& g) { fillLight(g, design); };
    QWidget* d = design;

    label<ZSLabelLight>(this, "WQLabel13", QStringLiteral("Color Defaults"), QRect(330, 462, 100, 20), 0, d);
    label<ZSLabelLight>(this, "WQLabel14", QStringLiteral("Zeel Groups"), QRect(330, 515, 100, 20), 1, d);
    label<ZSLabelLight>(this, "WQLabel12", QStringLiteral("Safe Guides"), QRect(330, 736, 82, 23), 2, d);
    label<ZSLabelLight>(this, "WQLabel10", QStringLiteral("Centering"), QRect(330, 642, 100, 20), 7, d);
    checkBox(this, "VQCheckBoxCenter", QStringLiteral("Center to trim instead of the final output"),
             QRect(415, 642, 264, 20), 8, d);
    checkBox(this, "VQCheckBoxSafeGuides", QStringLiteral("Show safe guides"), QRect(415, 736, 117, 23), 9, d);
    popup(this, "ZSPopupSafeGuideUnits", QRect(597, 736, 78, 23), 10, d,
          {QStringLiteral("inches"), QStringLiteral("mm")});
    label<ZSLabelLightSmall>(this, "ZSLabelLight1",
                             QStringLiteral("* You will need to re-center images after changing"),
                             QRect(415, 692, 264, 20), 11, d);
    label<ZSLabelStandardSmall>(this, "WQLabel15", QStringLiteral("Background"), QRect(415, 462, 72, 20), 15, d);
    label<ZSLabelStandardSmall>(this, "WQLabel16", QStringLiteral("Border/Margin"), QRect(545, 462, 96, 20), 16, d);
    slider(this, "WQSliderMargin", QRect(497, 517, 131, 20), 21, d, 250, 50);
    slider(this, "WQSliderBorder", QRect(497, 537, 131, 20), 22, d, 250, 0);

    auto* lock = make<ZSButtonIcon>(this, "WQButtonlockBorder", QRect(471, 520, 20, 36), 23, d);
    lock->iconPictureUp = PictureResources::picture(QStringLiteral("unlockmarginborder"));
    lock->iconPictureHover = PictureResources::picture(QStringLiteral("lockmarginborder"));
    lock->iconPictureDown = PictureResources::picture(QStringLiteral("lockmarginborder"));
    lock->setState(QStringLiteral("up"));
    lock->sticky = true;
    lock->setBGColorForAll(kButtonGrey);
    lock->colorUp = kTabGrey;
    lock->colorHover = kTabGrey;
    lock->colorDown = kTabGrey;
    lock->setToolTip(QStringLiteral("Make border and margin the same size"));

    auto* marginSwatch = make<PaneCanvas>(this, "CanvasMarginColor", QRect(621, 461, 55, 23), 24, d);
    marginSwatch->setFocusPolicy(Qt::StrongFocus);
    marginSwatch->setToolTip(QStringLiteral("Margin & Border Color"));

    label<ZSLabelStandardSmall>(this, "LabelStyles214", QStringLiteral("Border"), QRect(415, 537, 37, 17), 25, d);
    label<ZSLabelStandardSmall>(this, "LabelStyles2", QStringLiteral("Margin"), QRect(415, 517, 37, 17), 26, d);
    textField(this, "TextFieldBorder", QStringLiteral("0"), QRect(639, 541, 36, 23), 29, d);
    textField(this, "TextFieldMargin", QStringLiteral("50"), QRect(639, 514, 36, 23), 28, d);
    textField(this, "TextFieldSafeGuides", QStringLiteral("0.5"), QRect(541, 736, 46, 23), 30, d);

    auto* bgSwatch = make<PaneCanvas>(this, "CanvasBGColor", QRect(483, 461, 55, 23), 13, d);
    bgSwatch->setFocusPolicy(Qt::StrongFocus);
    bgSwatch->setToolTip(QStringLiteral("Spread Background"));

    label<ZSLabelLight>(this, "WQLabel18", QStringLiteral("Gutter"), QRect(331, 790, 82, 23), 31, d);
    textField(this, "TextFieldGutters", QStringLiteral("0.5"), QRect(542, 790, 46, 23), 33, d);
    popup(this, "ZSPopupGutterUnits", QRect(598, 790, 77, 23), 34, d, {QStringLiteral("inches"), QStringLiteral("mm")});
    checkBox(this, "VQCheckBoxGutters", QStringLiteral("Show gutter"), QRect(415, 790, 117, 23), 32, d);
    checkBox(this, "VQCheckBoxCenterGutter", QStringLiteral("Center to gutter instead of the spine"),
             QRect(415, 667, 264, 20), 35, d);
    label<ZSLabelStandardSmall>(this, "LabelStyles21", QStringLiteral("Stroke"), QRect(415, 568, 69, 17), 37, d);
    slider(this, "WQSliderStroke", QRect(531, 568, 97, 20), 38, d, 30, 0);
    auto* stroke = make<WQColorSelector>(this, "WQColorSelectorStroke", QRect(471, 568, 45, 20), 39, d);
    stroke->c = Qt::black;
    stroke->trans = false;
    stroke->setFocusPolicy(Qt::NoFocus);
}

// The rest of the Design page, the tabs, the General canvas and its page,
// the colour choosers and the unseen quality pair.
void CCPrefOutput::_CreateControls1()
{
    QWidget* d = CanvasDesign();
    textField(this, "TextFieldStroke", QStringLiteral("0"), QRect(639, 568, 36, 23), 40, d);
    label<ZSLabelLightSmall>(this, "ZSLabelLight2", QStringLiteral("* This will only apply to NEW image groups."),
                             QRect(415, 595, 260, 20), 41, d);

    auto* general = tabButton(this, "ZSButtonIconGeneral", 0, "down", "settingsgeneral", "settingsgeneralhover",
                              "settingsgeneralselected", 69);
    connect(general, &ZSButtonIcon::Action, this, &CCPrefOutput::ZSButtonIconGeneral_Action);
    auto* designTab = tabButton(this, "ZSButtonIconDesign", 50, "up", "settingsdesign", "designsettingshover",
                                "settingsdesignselected", 70);
    connect(designTab, &ZSButtonIcon::Action, this, &CCPrefOutput::ZSButtonIconDesign_Action);

    auto* page = make<PaneCanvas>(this, "CanvasGeneral", QRect(300, 0, 395, 444), 72);
    page->setFocusPolicy(Qt::NoFocus);
    page->Paint = [page](QPainter& g) { fillLight(g, page); };
    QWidget* p = page;

    pictureButton(this, "ZSButtonPictureBrowse", "greybrowselil", QRect(618, 78, 62, 23), 1, p, false);
    label<ZSLabelLight>(this, "WQLabel7", QStringLiteral("Color "), QRect(330, 131, 84, 23), 10, p);
    label<ZSLabelLight>(this, "WQLabel5", QStringLiteral("Sharpening"), QRect(330, 235, 84, 23), 11, p);
    label<ZSLabelLight>(this, "WQLabel8", QStringLiteral("Mix it up!"), QRect(330, 184, 84, 21), 12, p);
    pictureButton(this, "ZSButtonPictureConfigSharpening", "configuresharpening", QRect(415, 235, 140, 23), 14, p,
                  true);
    popup(this, "ZSPopupColorProfile", QRect(415, 131, 265, 23), 16, p,
          {QStringLiteral("sRGB"), QStringLiteral("Adobe RGB (1998)")});
    popup(this, "ZSPopupMixItUp", QRect(415, 184, 265, 23), 17, p,
          {QStringLiteral("New ( cycle possible designs )"), QStringLiteral("Original ( cycle image placement )")});
    label<ZSLabelLight>(this, "WQLabel3", QStringLiteral("Save Options"), QRect(330, 16, 84, 20), 18, p);
    label<ZSLabelLight>(this, "WQLabel17", QStringLiteral("Zeel Options"), QRect(330, 289, 84, 21), 21, p);
    popup(this, "ZSPopupZeelDefaults", QRect(415, 288, 265, 23), 22, p,
          {QStringLiteral("Zeel as spreads"), QStringLiteral("Zeel as pages")});
    for (const auto& [name, caption, top, tab] :
         {std::tuple{"ZSRadioBoxSaveSameFolder", "Save spreads in the same folder as project file", 18, 15},
          std::tuple{"ZSRadioBoxCustom", "Custom Folder", 43, 20}}) {
        auto* radio = make<ZSRadioBox>(this, name, QRect(415, top, 265, 20), tab, p);
        radio->setCaption(QString::fromLatin1(caption));
        radio->setState(false);
        radio->standalone = false;
        radio->setBgcolor(kPaleBox);
        radio->OverrideBGColor = false;
        radio->setTextColor(Qt::black);
        radio->setFocusPolicy(Qt::StrongFocus);
    }
    textField(this, "TextFieldFolder", QString(), QRect(415, 78, 191, 23), 23, p);
    label<ZSLabelLight>(this, "WQLabel19", QStringLiteral("File Type"), QRect(330, 356, 84, 21), 24, p);
    popup(this, "ZSPopupZeelFormat", QRect(415, 356, 265, 23), 25, p,
          {QStringLiteral("Zeel as JPGs"), QStringLiteral("Zeel as PDFs")});
    label<ZSLabelLight>(this, "WQLabel20", QStringLiteral("Image Editor"), QRect(331, 409, 84, 21), 26, p);
    auto* editor = textField(this, "TextFieldEditor", QString(), QRect(414, 409, 191, 23), 27, p);
    editor->setCueTextDefault(QStringLiteral("ie Photoshop"));
    pictureButton(this, "ZSButtonPictureBrowse1", "greybrowselil", QRect(617, 409, 62, 23), 28, p, false);
    checkBox(this, "VQCheckBoxFirstLastpage", QStringLiteral("Start on right page, end on left"),
             QRect(415, 316, 264, 20), 29, p);

    // The choosers are built below the visible rows and moved under their
    // swatch when opened; the backdrop lies under both.
    make<CCBubbleWindowBGColor>(this, "CCBubbleWindowBGColor1", QRect(288, 841, 125, 110), 79, nullptr, false);
    make<CCBubbleWindowGeneric>(this, "CCBubbleWindowGeneric1", QRect(151, 841, 125, 112), 80);
    make<CCMarginColor>(this, "CCMarginColor1", QRect(570, 841, 125, 80), 81, nullptr, false);
    auto* bgChooser = make<CCBGColor>(this, "CCBGColor1", QRect(425, 841, 125, 100), 82, nullptr, false);
    bgChooser->oldBGColor = Color{0, 0, 0, 0};

    // The JPEG quality, carried through the pane unseen.
    textField(this, "TextFieldimageQuality", QString(), QRect(1032, 245, 40, 23), 85, nullptr, false);
    slider(this, "WQSliderImageQuality", QRect(807, 245, 215, 23), 86, nullptr, 100, 99, false)->min = 75;
}

void CCPrefOutput::_CreateControls2()
{
    auto* caption = label<ZSLabelLight>(this, "WQLabel4", QStringLiteral("JPEG Quality"), QRect(722, 245, 84, 23), 87,
                                        nullptr, false);
    (void)caption;
    make<PaneRectangle>(this, "Rectangle3", QRect(762, 629, 100, 15), 88, nullptr, false);
    make<PaneRectangle>(this, "Rectangle1", QRect(722, 556, 100, 30), 89, nullptr, false);
}

void CCPrefOutput::ZSButtonIconGeneral_Action()
{
    CanvasGeneral()->setVisible(true);
    CanvasDesign()->setVisible(false);
    ZSButtonIconDesign()->setState(QStringLiteral("up"));
}

void CCPrefOutput::ZSButtonIconDesign_Action()
{
    CanvasGeneral()->setVisible(false);
    CanvasDesign()->move(CanvasDesign()->x(), CanvasGeneral()->y());
    CanvasDesign()->setVisible(true);
    ZSButtonIconGeneral()->setState(QStringLiteral("up"));
}
