// The Output pane's control accessors: each looks its control up by name
// and checks its class; a control of another class under that name is
// refused with a type-mismatch error.
#include "output/prefs/CCPrefOutput.h"

#include "app/Exceptions.h"
#include "editor/colours/BubblePanels.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQRectangle.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSLabelLightSmall.h"
#include "widgets/ZSLabelStandardSmall.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/VQCheckBox.h"

namespace {
template <typename T>
T* control(const QWidget* pane, const char* name)
{
    const QString key = QString::fromLatin1(name);
    T* typed = qobject_cast<T*>(pane->findChild<QWidget*>(key));
    if (!typed)
        throw TypeMismatchException(QStringLiteral("The Output pane has no control ") + key
                                    + QStringLiteral(" of its class."));
    return typed;
}
} // namespace

WQRectangle* CCPrefOutput::Rectangle2() const { return control<WQRectangle>(this, "Rectangle2"); }
PaneCanvas* CCPrefOutput::CanvasDesign() const { return control<PaneCanvas>(this, "CanvasDesign"); }
ZSLabelLight* CCPrefOutput::WQLabel13() const { return control<ZSLabelLight>(this, "WQLabel13"); }
ZSLabelLight* CCPrefOutput::WQLabel14() const { return control<ZSLabelLight>(this, "WQLabel14"); }
ZSLabelLight* CCPrefOutput::WQLabel12() const { return control<ZSLabelLight>(this, "WQLabel12"); }
ZSLabelLight* CCPrefOutput::WQLabel10() const { return control<ZSLabelLight>(this, "WQLabel10"); }
VQCheckBox* CCPrefOutput::VQCheckBoxCenter() const { return control<VQCheckBox>(this, "VQCheckBoxCenter"); }
VQCheckBox* CCPrefOutput::VQCheckBoxSafeGuides() const { return control<VQCheckBox>(this, "VQCheckBoxSafeGuides"); }
ZSPopup* CCPrefOutput::ZSPopupSafeGuideUnits() const { return control<ZSPopup>(this, "ZSPopupSafeGuideUnits"); }
ZSLabelLightSmall* CCPrefOutput::ZSLabelLight1() const { return control<ZSLabelLightSmall>(this, "ZSLabelLight1"); }
ZSLabelStandardSmall* CCPrefOutput::WQLabel15() const { return control<ZSLabelStandardSmall>(this, "WQLabel15"); }
ZSLabelStandardSmall* CCPrefOutput::WQLabel16() const { return control<ZSLabelStandardSmall>(this, "WQLabel16"); }
WQSlider* CCPrefOutput::WQSliderMargin() const { return control<WQSlider>(this, "WQSliderMargin"); }
WQSlider* CCPrefOutput::WQSliderBorder() const { return control<WQSlider>(this, "WQSliderBorder"); }
ZSButtonIcon* CCPrefOutput::WQButtonlockBorder() const { return control<ZSButtonIcon>(this, "WQButtonlockBorder"); }
PaneCanvas* CCPrefOutput::CanvasMarginColor() const { return control<PaneCanvas>(this, "CanvasMarginColor"); }
ZSLabelStandardSmall* CCPrefOutput::LabelStyles214() const { return control<ZSLabelStandardSmall>(this, "LabelStyles214"); }
ZSLabelStandardSmall* CCPrefOutput::LabelStyles2() const { return control<ZSLabelStandardSmall>(this, "LabelStyles2"); }
CCTextFieldSmall* CCPrefOutput::TextFieldBorder() const { return control<CCTextFieldSmall>(this, "TextFieldBorder"); }
CCTextFieldSmall* CCPrefOutput::TextFieldMargin() const { return control<CCTextFieldSmall>(this, "TextFieldMargin"); }
CCTextFieldSmall* CCPrefOutput::TextFieldSafeGuides() const { return control<CCTextFieldSmall>(this, "TextFieldSafeGuides"); }
PaneCanvas* CCPrefOutput::CanvasBGColor() const { return control<PaneCanvas>(this, "CanvasBGColor"); }
ZSLabelLight* CCPrefOutput::WQLabel18() const { return control<ZSLabelLight>(this, "WQLabel18"); }
CCTextFieldSmall* CCPrefOutput::TextFieldGutters() const { return control<CCTextFieldSmall>(this, "TextFieldGutters"); }
ZSPopup* CCPrefOutput::ZSPopupGutterUnits() const { return control<ZSPopup>(this, "ZSPopupGutterUnits"); }
VQCheckBox* CCPrefOutput::VQCheckBoxGutters() const { return control<VQCheckBox>(this, "VQCheckBoxGutters"); }
VQCheckBox* CCPrefOutput::VQCheckBoxCenterGutter() const { return control<VQCheckBox>(this, "VQCheckBoxCenterGutter"); }
ZSLabelStandardSmall* CCPrefOutput::LabelStyles21() const { return control<ZSLabelStandardSmall>(this, "LabelStyles21"); }
WQSlider* CCPrefOutput::WQSliderStroke() const { return control<WQSlider>(this, "WQSliderStroke"); }
WQColorSelector* CCPrefOutput::WQColorSelectorStroke() const { return control<WQColorSelector>(this, "WQColorSelectorStroke"); }
CCTextFieldSmall* CCPrefOutput::TextFieldStroke() const { return control<CCTextFieldSmall>(this, "TextFieldStroke"); }
ZSLabelLightSmall* CCPrefOutput::ZSLabelLight2() const { return control<ZSLabelLightSmall>(this, "ZSLabelLight2"); }
ZSButtonIcon* CCPrefOutput::ZSButtonIconGeneral() const { return control<ZSButtonIcon>(this, "ZSButtonIconGeneral"); }
ZSButtonIcon* CCPrefOutput::ZSButtonIconDesign() const { return control<ZSButtonIcon>(this, "ZSButtonIconDesign"); }
PaneCanvas* CCPrefOutput::CanvasGeneral() const { return control<PaneCanvas>(this, "CanvasGeneral"); }
ZSButtonPicture* CCPrefOutput::ZSButtonPictureBrowse() const { return control<ZSButtonPicture>(this, "ZSButtonPictureBrowse"); }
ZSLabelLight* CCPrefOutput::WQLabel7() const { return control<ZSLabelLight>(this, "WQLabel7"); }
ZSLabelLight* CCPrefOutput::WQLabel5() const { return control<ZSLabelLight>(this, "WQLabel5"); }
ZSLabelLight* CCPrefOutput::WQLabel8() const { return control<ZSLabelLight>(this, "WQLabel8"); }
ZSButtonPicture* CCPrefOutput::ZSButtonPictureConfigSharpening() const { return control<ZSButtonPicture>(this, "ZSButtonPictureConfigSharpening"); }
ZSPopup* CCPrefOutput::ZSPopupColorProfile() const { return control<ZSPopup>(this, "ZSPopupColorProfile"); }
ZSPopup* CCPrefOutput::ZSPopupMixItUp() const { return control<ZSPopup>(this, "ZSPopupMixItUp"); }
ZSLabelLight* CCPrefOutput::WQLabel3() const { return control<ZSLabelLight>(this, "WQLabel3"); }
ZSLabelLight* CCPrefOutput::WQLabel17() const { return control<ZSLabelLight>(this, "WQLabel17"); }
ZSPopup* CCPrefOutput::ZSPopupZeelDefaults() const { return control<ZSPopup>(this, "ZSPopupZeelDefaults"); }
ZSRadioBox* CCPrefOutput::ZSRadioBoxSaveSameFolder() const { return control<ZSRadioBox>(this, "ZSRadioBoxSaveSameFolder"); }
ZSRadioBox* CCPrefOutput::ZSRadioBoxCustom() const { return control<ZSRadioBox>(this, "ZSRadioBoxCustom"); }
CCTextFieldSmall* CCPrefOutput::TextFieldFolder() const { return control<CCTextFieldSmall>(this, "TextFieldFolder"); }
ZSLabelLight* CCPrefOutput::WQLabel19() const { return control<ZSLabelLight>(this, "WQLabel19"); }
ZSPopup* CCPrefOutput::ZSPopupZeelFormat() const { return control<ZSPopup>(this, "ZSPopupZeelFormat"); }
ZSLabelLight* CCPrefOutput::WQLabel20() const { return control<ZSLabelLight>(this, "WQLabel20"); }
CCTextFieldSmall* CCPrefOutput::TextFieldEditor() const { return control<CCTextFieldSmall>(this, "TextFieldEditor"); }
ZSButtonPicture* CCPrefOutput::ZSButtonPictureBrowse1() const { return control<ZSButtonPicture>(this, "ZSButtonPictureBrowse1"); }
VQCheckBox* CCPrefOutput::VQCheckBoxFirstLastpage() const { return control<VQCheckBox>(this, "VQCheckBoxFirstLastpage"); }
CCBubbleWindowBGColor* CCPrefOutput::CCBubbleWindowBGColor1() const { return control<CCBubbleWindowBGColor>(this, "CCBubbleWindowBGColor1"); }
CCBubbleWindowGeneric* CCPrefOutput::CCBubbleWindowGeneric1() const { return control<CCBubbleWindowGeneric>(this, "CCBubbleWindowGeneric1"); }
CCMarginColor* CCPrefOutput::CCMarginColor1() const { return control<CCMarginColor>(this, "CCMarginColor1"); }
CCBGColor* CCPrefOutput::CCBGColor1() const { return control<CCBGColor>(this, "CCBGColor1"); }
CCTextFieldSmall* CCPrefOutput::TextFieldimageQuality() const { return control<CCTextFieldSmall>(this, "TextFieldimageQuality"); }
WQSlider* CCPrefOutput::WQSliderImageQuality() const { return control<WQSlider>(this, "WQSliderImageQuality"); }
ZSLabelLight* CCPrefOutput::WQLabel4() const { return control<ZSLabelLight>(this, "WQLabel4"); }
PaneRectangle* CCPrefOutput::Rectangle3() const { return control<PaneRectangle>(this, "Rectangle3"); }
PaneRectangle* CCPrefOutput::Rectangle1() const { return control<PaneRectangle>(this, "Rectangle1"); }
