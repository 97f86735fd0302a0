#include "editor/ccZeel.h"

#include "editor/pointer/CanvasPointer.h"
#include "ui/ControlAnchors.h"
#include "widgets/PictureResources.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

ccZeel::ccZeel(QWidget* parent)
    : QWidget(parent)
{
    Layout();
    m_anchors = new ControlAnchors(this);
    CreateControls();
    connectPointer();
    wireCanvasDrops();
    connectImageStrip();
    connectDesignsGrid();
    wireSidePanels();
    connectKeys();
    connectPictures();
    connect(m_anchors, &ControlAnchors::Resizing, this, &ccZeel::Event_Resizing);
    connect(m_anchors, &ControlAnchors::Resized, this, &ccZeel::Event_Resized);
}

ccZeel::~ccZeel()
{
    // The controls are destroyed after this object's own part is gone, and a
    // control may still signal on the way (a bubble window hides as it goes):
    // none may call back into what is no longer there.
    for (QObject* control : findChildren<QObject*>())
        QObject::disconnect(control, nullptr, this, nullptr);
}

void ccZeel::Layout()
{
    resize(DesignWidth, DesignHeight);
    setVisible(false);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xEA, 0xEA, 0xEA));
    setPalette(palette);
    setFocusPolicy(Qt::NoFocus);
}

void ccZeel::CreateControls()
{
    // Each step runs only when the one before it completed: a failure
    // propagates out of the construction.
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
}

// --- accessors: each finds its control by name among the panel's controls ---
#define ZEEL_ACCESSOR(Type, Name) \
    Type* ccZeel::Name() const { return findChild<Type*>(QStringLiteral(#Name)); }

ZEEL_ACCESSOR(ZeelMenu, ZeelMenu1)
ZEEL_ACCESSOR(QLabel, Label6)
ZEEL_ACCESSOR(PanelTimer, Timer1)
ZEEL_ACCESSOR(PanelTimer, TimerDelayRefresh)
ZEEL_ACCESSOR(ZSScrollBar, ZSScrollBar1)
ZEEL_ACCESSOR(ImageBrowser, ImageBrowser1)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonIconDrop)
ZEEL_ACCESSOR(CCFeedback, CCFeedback1)
ZEEL_ACCESSOR(EditorCanvas, CanvasToolBarResize)
ZEEL_ACCESSOR(EditorCanvas, CanvasPreview)
ZEEL_ACCESSOR(WQGridListbox, WQGridListboxDesigns)
ZEEL_ACCESSOR(EditorCanvas, CanvasSpreadTools)
ZEEL_ACCESSOR(ZSPopup, ZSPopupSpreads)
ZEEL_ACCESSOR(ZSButtonPicture, WQButtonShuffle)
ZEEL_ACCESSOR(ZSButtonPicture, WQButtonBack)
ZEEL_ACCESSOR(ZSButtonPicture, WQButtonConfigureZeel)
ZEEL_ACCESSOR(ZSButtonPicture, WQButtonZeel)
ZEEL_ACCESSOR(ZSButtonIcon, WQButtonIconPrevious)
ZEEL_ACCESSOR(ZSButtonIcon, WQButtonIconNext)
ZEEL_ACCESSOR(PanelTimer, TimerCheckFirstSave)
ZEEL_ACCESSOR(WQColorSelector, WQColorSelectorSpreadBackground)
ZEEL_ACCESSOR(WQRectangle, RectangleTools)
ZEEL_ACCESSOR(WQSlider, WQSliderRoundedCorners)
ZEEL_ACCESSOR(ZSLabelLight, LabelStyles211)
ZEEL_ACCESSOR(ZSButtonIcon, WQButtonText2)
ZEEL_ACCESSOR(ZSLabelLight, LabelStyles25)
ZEEL_ACCESSOR(ZSButtonIcon, WQButtonIconColorBox)
ZEEL_ACCESSOR(WQColorSelector, WQColorSelectorStroke)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonSpreadBleed)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonIconPageBleed)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonIconSpreadFill)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonIconPageFill)
ZEEL_ACCESSOR(ZSLabelLight, LabelStyles24)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonIconLayout3)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonIconLayout2)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonIconCenterLeft)
ZEEL_ACCESSOR(ZSLabelLight, LabelStyles23)
ZEEL_ACCESSOR(ZSLabelLight, LabelStyles1)
ZEEL_ACCESSOR(WQSlider, WQSliderOpacity)
ZEEL_ACCESSOR(ZSLabelLight, LabelStyles22)
ZEEL_ACCESSOR(ZSButtonIcon, WQButtonText)
ZEEL_ACCESSOR(ZSLabelLight, LabelStyles)
ZEEL_ACCESSOR(WQSlider, WQSliderStroke)
ZEEL_ACCESSOR(ZSLabelLight, LabelStyles21)
ZEEL_ACCESSOR(ZSLabelLight, LabelStyles2)
ZEEL_ACCESSOR(WQSlider, WQSliderMargin)
ZEEL_ACCESSOR(ZSLabelLight, LabelStyles214)
ZEEL_ACCESSOR(WQSlider, WQSliderBorder)
ZEEL_ACCESSOR(EditorCanvas, CanvasBGColor)
ZEEL_ACCESSOR(EditorCanvas, CanvasMarginColor)
ZEEL_ACCESSOR(WQSliderDouble, WQSliderDouble1)
ZEEL_ACCESSOR(QWidget, Rectangle5)
ZEEL_ACCESSOR(QWidget, Rectangle4)
ZEEL_ACCESSOR(QLineEdit, TextFieldOpacity)
ZEEL_ACCESSOR(QWidget, Rectangle1)
ZEEL_ACCESSOR(QWidget, Rectangle2)
ZEEL_ACCESSOR(QWidget, Rectangle3)
ZEEL_ACCESSOR(QLineEdit, TextFieldBorder)
ZEEL_ACCESSOR(QLineEdit, TextFieldCorner)
ZEEL_ACCESSOR(QLineEdit, TextFieldStroke)
ZEEL_ACCESSOR(QLineEdit, TextFieldMargin)
ZEEL_ACCESSOR(CCBubbleWindowGeneric, CCBubbleWindowGeneric1)
ZEEL_ACCESSOR(CCBubbleWindowBGColor, CCBubbleWindowBGColor1)
ZEEL_ACCESSOR(CCMarginColor, CCMarginColor1)
ZEEL_ACCESSOR(CCSpreadSelector, CCSpreadSelector1)
ZEEL_ACCESSOR(QLabel, LabelStatus)
ZEEL_ACCESSOR(CCCrop, CCCrop1)
ZEEL_ACCESSOR(ZSProgressBar, ZSProgressBar1)
ZEEL_ACCESSOR(QWidget, Rectangle6)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonIconLayout)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonIconTools)
ZEEL_ACCESSOR(ZSButtonIcon, ZSButtonIconFeedback)
ZEEL_ACCESSOR(ZSScrollBar, ZSScrollBar2)
ZEEL_ACCESSOR(PanelTimer, TimerFirstRunToolTip)
ZEEL_ACCESSOR(PanelTimer, TimerFuzzyLoad)
ZEEL_ACCESSOR(ZSScrollBar, ZSScrollBar3)

#undef ZEEL_ACCESSOR

const QStringList& ccZeel::creationOrder()
{
    static const QStringList order = QStringLiteral(
        "ZeelMenu1 Label6 Timer1 TimerDelayRefresh ZSScrollBar1 ImageBrowser1 ZSButtonIconDrop CCFeedback1 "
        "CanvasToolBarResize CanvasPreview WQGridListboxDesigns CanvasSpreadTools ZSPopupSpreads WQButtonShuffle "
        "WQButtonBack WQButtonConfigureZeel WQButtonZeel WQButtonIconPrevious WQButtonIconNext TimerCheckFirstSave "
        "WQColorSelectorSpreadBackground RectangleTools WQSliderRoundedCorners LabelStyles211 WQButtonText2 "
        "LabelStyles25 WQButtonIconColorBox WQColorSelectorStroke ZSButtonSpreadBleed ZSButtonIconPageBleed "
        "ZSButtonIconSpreadFill ZSButtonIconPageFill LabelStyles24 ZSButtonIconLayout3 ZSButtonIconLayout2 "
        "ZSButtonIconCenterLeft LabelStyles23 LabelStyles1 WQSliderOpacity LabelStyles22 WQButtonText LabelStyles "
        "WQSliderStroke LabelStyles21 LabelStyles2 WQSliderMargin LabelStyles214 WQSliderBorder CanvasBGColor "
        "CanvasMarginColor WQSliderDouble1 Rectangle5 Rectangle4 TextFieldOpacity Rectangle1 Rectangle2 Rectangle3 "
        "TextFieldBorder TextFieldCorner TextFieldStroke TextFieldMargin CCBubbleWindowGeneric1 "
        "CCBubbleWindowBGColor1 CCMarginColor1 CCSpreadSelector1 LabelStatus CCCrop1 ZSProgressBar1 Rectangle6 "
        "ZSButtonIconLayout ZSButtonIconTools ZSButtonIconFeedback ZSScrollBar2 TimerFirstRunToolTip "
        "TimerFuzzyLoad ZSScrollBar3")
                                          .split(QLatin1Char(' '));
    return order;
}

void ccZeel::keyPressEvent(QKeyEvent* event)
{
    // A key a text field leaves (its arrows up and down) was meant for the
    // field, not for the design.
    const bool typing = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
    if (!typing && Event_KeyDown(EditorKeys::keyText(*event)))
        return;
    QWidget::keyPressEvent(event);
}
