#pragma once
// The Output pane of the settings: a frame of two tab buttons in its left
// column and, in its right column, a grey backdrop with two page canvases,
// General (where and how spreads are written) and Design (the design
// defaults of new albums). Every control is registered under its own name
// and reached through an accessor named like it. The Design canvas is built
// below the visible rows and moved up when its tab is pressed; the colour
// choosers are built below it and moved under their swatch when opened;
// the JPEG quality pair is carried unseen to the right of the pane.
#include "app/Exceptions.h"
#include "model/Color.h"
#include "output/prefs/PaneCanvas.h"
#include "prefs/ui/OutputSettingsPane.h"

#include <QString>

class CCBGColor;
class CCBubbleWindowBGColor;
class CCBubbleWindowGeneric;
class CCMarginColor;
class CCTextFieldSmall;
class VQCheckBox;
class WQColorSelector;
class WQRectangle;
class WQSlider;
class ZSButtonIcon;
class ZSButtonPicture;
class ZSLabelLight;
class ZSLabelLightSmall;
class ZSLabelStandardSmall;
class ZSPopup;
class ZSRadioBox;

class CCPrefOutput : public OutputSettingsPane {
    Q_OBJECT
public:
    explicit CCPrefOutput(QWidget* parent = nullptr);

    // The pane's own size by its layout (the settings show 695 x 454 of it).
    static constexpr int kWidth = 695;
    static constexpr int kHeight = 564;
    // Where the Design canvas is built, below the visible rows.
    static constexpr int kDesignBuiltTop = 445;

    // Zero (opaque black) until the pane's settings are loaded.
    Color backgroundColorDefault{0, 0, 0, 0};
    Color marginColorDEfault{0, 0, 0, 0};
    Color strokeColorDefault{0, 0, 0, 0};

    void SavePrefsOutput() override;

    // --- The 63 controls, in the order they are made.
    WQRectangle* Rectangle2() const { return control<WQRectangle>(QStringLiteral("Rectangle2")); }
    PaneCanvas* CanvasDesign() const { return control<PaneCanvas>(QStringLiteral("CanvasDesign")); }
    ZSLabelLight* WQLabel13() const { return control<ZSLabelLight>(QStringLiteral("WQLabel13")); }
    ZSLabelLight* WQLabel14() const { return control<ZSLabelLight>(QStringLiteral("WQLabel14")); }
    ZSLabelLight* WQLabel12() const { return control<ZSLabelLight>(QStringLiteral("WQLabel12")); }
    ZSLabelLight* WQLabel10() const { return control<ZSLabelLight>(QStringLiteral("WQLabel10")); }
    VQCheckBox* VQCheckBoxCenter() const { return control<VQCheckBox>(QStringLiteral("VQCheckBoxCenter")); }
    VQCheckBox* VQCheckBoxSafeGuides() const { return control<VQCheckBox>(QStringLiteral("VQCheckBoxSafeGuides")); }
    ZSPopup* ZSPopupSafeGuideUnits() const { return control<ZSPopup>(QStringLiteral("ZSPopupSafeGuideUnits")); }
    ZSLabelLightSmall* ZSLabelLight1() const { return control<ZSLabelLightSmall>(QStringLiteral("ZSLabelLight1")); }
    ZSLabelStandardSmall* WQLabel15() const { return control<ZSLabelStandardSmall>(QStringLiteral("WQLabel15")); }
    ZSLabelStandardSmall* WQLabel16() const { return control<ZSLabelStandardSmall>(QStringLiteral("WQLabel16")); }
    WQSlider* WQSliderMargin() const { return control<WQSlider>(QStringLiteral("WQSliderMargin")); }
    WQSlider* WQSliderBorder() const { return control<WQSlider>(QStringLiteral("WQSliderBorder")); }
    ZSButtonIcon* WQButtonlockBorder() const { return control<ZSButtonIcon>(QStringLiteral("WQButtonlockBorder")); }
    PaneCanvas* CanvasMarginColor() const { return control<PaneCanvas>(QStringLiteral("CanvasMarginColor")); }
    ZSLabelStandardSmall* LabelStyles214() const { return control<ZSLabelStandardSmall>(QStringLiteral("LabelStyles214")); }
    ZSLabelStandardSmall* LabelStyles2() const { return control<ZSLabelStandardSmall>(QStringLiteral("LabelStyles2")); }
    CCTextFieldSmall* TextFieldBorder() const { return control<CCTextFieldSmall>(QStringLiteral("TextFieldBorder")); }
    CCTextFieldSmall* TextFieldMargin() const { return control<CCTextFieldSmall>(QStringLiteral("TextFieldMargin")); }
    CCTextFieldSmall* TextFieldSafeGuides() const { return control<CCTextFieldSmall>(QStringLiteral("TextFieldSafeGuides")); }
    PaneCanvas* CanvasBGColor() const { return control<PaneCanvas>(QStringLiteral("CanvasBGColor")); }
    ZSLabelLight* WQLabel18() const { return control<ZSLabelLight>(QStringLiteral("WQLabel18")); }
    CCTextFieldSmall* TextFieldGutters() const { return control<CCTextFieldSmall>(QStringLiteral("TextFieldGutters")); }
    ZSPopup* ZSPopupGutterUnits() const { return control<ZSPopup>(QStringLiteral("ZSPopupGutterUnits")); }
    VQCheckBox* VQCheckBoxGutters() const { return control<VQCheckBox>(QStringLiteral("VQCheckBoxGutters")); }
    VQCheckBox* VQCheckBoxCenterGutter() const { return control<VQCheckBox>(QStringLiteral("VQCheckBoxCenterGutter")); }
    ZSLabelStandardSmall* LabelStyles21() const { return control<ZSLabelStandardSmall>(QStringLiteral("LabelStyles21")); }
    WQSlider* WQSliderStroke() const { return control<WQSlider>(QStringLiteral("WQSliderStroke")); }
    WQColorSelector* WQColorSelectorStroke() const { return control<WQColorSelector>(QStringLiteral("WQColorSelectorStroke")); }
    CCTextFieldSmall* TextFieldStroke() const { return control<CCTextFieldSmall>(QStringLiteral("TextFieldStroke")); }
    ZSLabelLightSmall* ZSLabelLight2() const { return control<ZSLabelLightSmall>(QStringLiteral("ZSLabelLight2")); }
    ZSButtonIcon* ZSButtonIconGeneral() const { return control<ZSButtonIcon>(QStringLiteral("ZSButtonIconGeneral")); }
    ZSButtonIcon* ZSButtonIconDesign() const { return control<ZSButtonIcon>(QStringLiteral("ZSButtonIconDesign")); }
    PaneCanvas* CanvasGeneral() const { return control<PaneCanvas>(QStringLiteral("CanvasGeneral")); }
    ZSButtonPicture* ZSButtonPictureBrowse() const { return control<ZSButtonPicture>(QStringLiteral("ZSButtonPictureBrowse")); }
    ZSLabelLight* WQLabel7() const { return control<ZSLabelLight>(QStringLiteral("WQLabel7")); }
    ZSLabelLight* WQLabel5() const { return control<ZSLabelLight>(QStringLiteral("WQLabel5")); }
    ZSLabelLight* WQLabel8() const { return control<ZSLabelLight>(QStringLiteral("WQLabel8")); }
    ZSButtonPicture* ZSButtonPictureConfigSharpening() const { return control<ZSButtonPicture>(QStringLiteral("ZSButtonPictureConfigSharpening")); }
    ZSPopup* ZSPopupColorProfile() const { return control<ZSPopup>(QStringLiteral("ZSPopupColorProfile")); }
    ZSPopup* ZSPopupMixItUp() const { return control<ZSPopup>(QStringLiteral("ZSPopupMixItUp")); }
    ZSLabelLight* WQLabel3() const { return control<ZSLabelLight>(QStringLiteral("WQLabel3")); }
    ZSLabelLight* WQLabel17() const { return control<ZSLabelLight>(QStringLiteral("WQLabel17")); }
    ZSPopup* ZSPopupZeelDefaults() const { return control<ZSPopup>(QStringLiteral("ZSPopupZeelDefaults")); }
    ZSRadioBox* ZSRadioBoxSaveSameFolder() const { return control<ZSRadioBox>(QStringLiteral("ZSRadioBoxSaveSameFolder")); }
    ZSRadioBox* ZSRadioBoxCustom() const { return control<ZSRadioBox>(QStringLiteral("ZSRadioBoxCustom")); }
    CCTextFieldSmall* TextFieldFolder() const { return control<CCTextFieldSmall>(QStringLiteral("TextFieldFolder")); }
    ZSLabelLight* WQLabel19() const { return control<ZSLabelLight>(QStringLiteral("WQLabel19")); }
    ZSPopup* ZSPopupZeelFormat() const { return control<ZSPopup>(QStringLiteral("ZSPopupZeelFormat")); }
    ZSLabelLight* WQLabel20() const { return control<ZSLabelLight>(QStringLiteral("WQLabel20")); }
    CCTextFieldSmall* TextFieldEditor() const { return control<CCTextFieldSmall>(QStringLiteral("TextFieldEditor")); }
    ZSButtonPicture* ZSButtonPictureBrowse1() const { return control<ZSButtonPicture>(QStringLiteral("ZSButtonPictureBrowse1")); }
    VQCheckBox* VQCheckBoxFirstLastpage() const { return control<VQCheckBox>(QStringLiteral("VQCheckBoxFirstLastpage")); }
    CCBubbleWindowBGColor* CCBubbleWindowBGColor1() const { return control<CCBubbleWindowBGColor>(QStringLiteral("CCBubbleWindowBGColor1")); }
    CCBubbleWindowGeneric* CCBubbleWindowGeneric1() const { return control<CCBubbleWindowGeneric>(QStringLiteral("CCBubbleWindowGeneric1")); }
    CCMarginColor* CCMarginColor1() const { return control<CCMarginColor>(QStringLiteral("CCMarginColor1")); }
    CCBGColor* CCBGColor1() const { return control<CCBGColor>(QStringLiteral("CCBGColor1")); }
    CCTextFieldSmall* TextFieldimageQuality() const { return control<CCTextFieldSmall>(QStringLiteral("TextFieldimageQuality")); }
    WQSlider* WQSliderImageQuality() const { return control<WQSlider>(QStringLiteral("WQSliderImageQuality")); }
    ZSLabelLight* WQLabel4() const { return control<ZSLabelLight>(QStringLiteral("WQLabel4")); }
    PaneRectangle* Rectangle3() const { return control<PaneRectangle>(QStringLiteral("Rectangle3")); }
    PaneRectangle* Rectangle1() const { return control<PaneRectangle>(QStringLiteral("Rectangle1")); }

    // The tab buttons: each shows its page and releases the other tab.
    void ZSButtonIconGeneral_Action();
    void ZSButtonIconDesign_Action();

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();

    template <typename T>
    T* control(const QString& name) const
    {
        return checkedControl<T>(findChild<QWidget*>(name), name);
    }
    template <typename T>
    static T* checkedControl(QWidget* found, const QString& name);
};

template <typename T>
T* CCPrefOutput::checkedControl(QWidget* found, const QString& name)
{
    T* typed = qobject_cast<T*>(found);
    if (!typed)
        throw TypeMismatchException(QStringLiteral("The Output pane has no control ") + name
                                    + QStringLiteral(" of its class."));
    return typed;
}
