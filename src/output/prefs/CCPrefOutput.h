#pragma once
// The Output pane of the settings: a frame of two tab buttons in its left
// column and, in its right column, a grey backdrop with two page canvases,
// General (where and how spreads are written) and Design (the design
// defaults of new albums). Every control is registered under its own name
// and reached through an accessor named like it. The Design canvas is built
// below the visible rows and moved up when its tab is pressed; the colour
// choosers are built below it and moved under their swatch when opened;
// the JPEG quality pair is carried unseen to the right of the pane.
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
class QPainter;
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
    WQRectangle* Rectangle2() const;
    PaneCanvas* CanvasDesign() const;
    ZSLabelLight* WQLabel13() const;
    ZSLabelLight* WQLabel14() const;
    ZSLabelLight* WQLabel12() const;
    ZSLabelLight* WQLabel10() const;
    VQCheckBox* VQCheckBoxCenter() const;
    VQCheckBox* VQCheckBoxSafeGuides() const;
    ZSPopup* ZSPopupSafeGuideUnits() const;
    ZSLabelLightSmall* ZSLabelLight1() const;
    ZSLabelStandardSmall* WQLabel15() const;
    ZSLabelStandardSmall* WQLabel16() const;
    WQSlider* WQSliderMargin() const;
    WQSlider* WQSliderBorder() const;
    ZSButtonIcon* WQButtonlockBorder() const;
    PaneCanvas* CanvasMarginColor() const;
    ZSLabelStandardSmall* LabelStyles214() const;
    ZSLabelStandardSmall* LabelStyles2() const;
    CCTextFieldSmall* TextFieldBorder() const;
    CCTextFieldSmall* TextFieldMargin() const;
    CCTextFieldSmall* TextFieldSafeGuides() const;
    PaneCanvas* CanvasBGColor() const;
    ZSLabelLight* WQLabel18() const;
    CCTextFieldSmall* TextFieldGutters() const;
    ZSPopup* ZSPopupGutterUnits() const;
    VQCheckBox* VQCheckBoxGutters() const;
    VQCheckBox* VQCheckBoxCenterGutter() const;
    ZSLabelStandardSmall* LabelStyles21() const;
    WQSlider* WQSliderStroke() const;
    WQColorSelector* WQColorSelectorStroke() const;
    CCTextFieldSmall* TextFieldStroke() const;
    ZSLabelLightSmall* ZSLabelLight2() const;
    ZSButtonIcon* ZSButtonIconGeneral() const override;
    ZSButtonIcon* ZSButtonIconDesign() const;
    PaneCanvas* CanvasGeneral() const;
    ZSButtonPicture* ZSButtonPictureBrowse() const;
    ZSLabelLight* WQLabel7() const;
    ZSLabelLight* WQLabel5() const;
    ZSLabelLight* WQLabel8() const;
    ZSButtonPicture* ZSButtonPictureConfigSharpening() const;
    ZSPopup* ZSPopupColorProfile() const;
    ZSPopup* ZSPopupMixItUp() const;
    ZSLabelLight* WQLabel3() const;
    ZSLabelLight* WQLabel17() const;
    ZSPopup* ZSPopupZeelDefaults() const;
    ZSRadioBox* ZSRadioBoxSaveSameFolder() const;
    ZSRadioBox* ZSRadioBoxCustom() const;
    CCTextFieldSmall* TextFieldFolder() const;
    ZSLabelLight* WQLabel19() const;
    ZSPopup* ZSPopupZeelFormat() const;
    ZSLabelLight* WQLabel20() const;
    CCTextFieldSmall* TextFieldEditor() const;
    ZSButtonPicture* ZSButtonPictureBrowse1() const;
    VQCheckBox* VQCheckBoxFirstLastpage() const;
    CCBubbleWindowBGColor* CCBubbleWindowBGColor1() const;
    CCBubbleWindowGeneric* CCBubbleWindowGeneric1() const;
    CCMarginColor* CCMarginColor1() const;
    CCBGColor* CCBGColor1() const;
    CCTextFieldSmall* TextFieldimageQuality() const;
    WQSlider* WQSliderImageQuality() const;
    ZSLabelLight* WQLabel4() const;
    PaneRectangle* Rectangle3() const;
    PaneRectangle* Rectangle1() const;

    // The tab buttons: each shows its page and releases the other tab.
    void ZSButtonIconGeneral_Action();
    void ZSButtonIconDesign_Action();

    // --- The Design page and the two default colours.
    // The four check boxes copy their state into the open album at once.
    void VQCheckBoxCenter_valuedChanged();
    void VQCheckBoxCenterGutter_valuedChanged();
    void VQCheckBoxSafeGuides_valuedChanged();
    void VQCheckBoxGutters_valuedChanged();
    // Each slider shows its value in its field; margin and border move
    // together while the lock is down.
    void WQSliderMargin_ValueChanged();
    void WQSliderBorder_ValueChanged();
    void WQSliderStroke_ValueChanged();
    void WQButtonlockBorder_Action();
    // A field applies its leading number to its slider on Tab, Enter or
    // Return, and on losing the focus when the two differ.
    void TextFieldMargin_KeyDownText(const QString& key);
    void TextFieldBorder_KeyDownText(const QString& key);
    void TextFieldStroke_KeyDownText(const QString& key);
    void TextFieldMargin_LostFocusTextField();
    void TextFieldBorder_LostFocusTextField();
    void TextFieldStroke_LostFocusTextField();
    void WQColorSelectorStroke_Action();

    void CanvasBGColor_Paint(QPainter& g);
    void CanvasMarginColor_Paint(QPainter& g);
    void CanvasBGColor_MouseUp();
    void CanvasMarginColor_MouseUp();
    void CCBGColor1_ButtonClicked(const QString& name);
    void CCMarginColor1_buttonClicked(const QString& name);
    // Hides the chooser and the bubble behind it.
    void hideChooser(QWidget* chooser);
    // Whether the changed default applies to the open album, given the
    // default from before; Yes records one undo state per changed spread.
    void promptBGChange(const Color& previous);
    void promptMarginColorChange(const Color& previous);

private:
    void ConnectDesignPage();
    void ConnectColourDefaults();
    void openChooser(QWidget* swatch, QWidget* chooser);
    void redrawEditor();

public:
    // --- Loading and saving the settings, the pane's events and the General
    // page's handlers. The pane loads when it is made; only SavePrefsOutput
    // writes the store.
    ~CCPrefOutput() override;
    void loadPrefsOutput();
    void Event_Open();
    // Closes the two colour bubble windows so that neither outlives the pane.
    void Event_Close();
    // Never consumes the key.
    bool Event_KeyDown(const QString& key);
    void ZSRadioBoxSaveSameFolder_valuedChanged();
    void ZSRadioBoxCustom_valuedChanged();
    void ZSButtonPictureBrowse_Action();
    void ZSButtonPictureBrowse1_Action();
    // Each General pop-up's open handler gives it its two items.
    void ZSPopupColorProfile_Open();
    void ZSPopupMixItUp_Open();
    void ZSPopupZeelDefaults_Open();
    void ZSPopupZeelFormat_Open();
    void ZSPopupColorProfile_Change(const QString& text);
    void ZSPopupZeelDefaults_Change(const QString& text);
    void ZSPopupZeelFormat_Change(const QString& text);
    void VQCheckBoxFirstLastpage_valuedChanged();
    void TextFieldimageQuality_KeyDownText(const QString& key);
    void TextFieldimageQuality_LostFocusTextField();
    void WQSliderImageQuality_ValueChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ConnectGeneralPage();
    // Selects one of the save-location radio boxes and gives the folder
    // field and its browse button the matching look.
    void showSaveLocation(bool sameFolder);
    // --- end of the loading, saving and General page block.

public:
    // The sharpening button (CCPrefOutputSharpening.cpp): hides the settings
    // window and opens the sharpening preview, which shows it again when it
    // closes.
    void ZSButtonPictureConfigSharpening_Action();

private:
    void connectSharpeningButton();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
};

