// The Design page of the Output pane: the centring, safe-guide and gutter
// check boxes, which reach the open album at once, and the margin, border
// and stroke widths, each a slider with a field that follow each other
// (margin and border locked together on demand), and the stroke colour.
// Nothing here writes the preference store: the pane's save reads the
// fields, the lock and the stroke colour.
#include "output/prefs/CCPrefOutput.h"
#include "output/prefs/OutputPaneLinks.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/TextHelpers.h"
#include "model/FolvaneProject.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/VQCheckBox.h"

namespace {

// A slider's value as its field shows it: a whole number, no fraction.
QString wholeText(double value)
{
    return QString::number(static_cast<qint64>(value));
}

// Tab, Enter (3) and Return commit a field; other keys are the field's own.
bool commitsField(const QString& key)
{
    return key == QStringLiteral("\t") || key == QString(QChar(3)) || key == QStringLiteral("\r");
}

void applyFieldToSlider(CCTextFieldSmall* field, WQSlider* slider)
{
    slider->setValue(Globals::leadingNumber(field->textDefault()));
}

void applyFieldWhenDifferent(CCTextFieldSmall* field, WQSlider* slider)
{
    if (Globals::leadingNumber(field->textDefault()) != slider->value())
        applyFieldToSlider(field, slider);
}

// The open album takes a check box's new state as "true" or "false"; with
// no album open nothing further happens.
void copyToAlbum(void (FolvaneProject::*setter)(const QString&), const VQCheckBox* box)
{
    if (FolvaneProject* album = paneOpenAlbum())
        (album->*setter)(box->state() ? QStringLiteral("true") : QStringLiteral("false"));
}

// One slider of the locked pair moved: the partner takes the same value
// without raising its own change (which would move this one back), then
// the moved slider's field shows its value.
void followSlider(WQSlider* moved, CCTextFieldSmall* movedField, WQSlider* partner, CCTextFieldSmall* partnerField,
                  bool locked)
{
    if (locked) {
        partner->FireChangedEvent = false;
        partner->setValue(moved->value());
        partnerField->setTextDefault(wholeText(moved->value()));
        partner->FireChangedEvent = true;
    }
    movedField->setTextDefault(wholeText(moved->value()));
}

} // namespace

void CCPrefOutput::ConnectDesignPage()
{
    connect(VQCheckBoxCenter(), &VQCheckBox::valuedChanged, this, &CCPrefOutput::VQCheckBoxCenter_valuedChanged);
    connect(VQCheckBoxCenterGutter(), &VQCheckBox::valuedChanged, this,
            &CCPrefOutput::VQCheckBoxCenterGutter_valuedChanged);
    connect(VQCheckBoxSafeGuides(), &VQCheckBox::valuedChanged, this,
            &CCPrefOutput::VQCheckBoxSafeGuides_valuedChanged);
    connect(VQCheckBoxGutters(), &VQCheckBox::valuedChanged, this, &CCPrefOutput::VQCheckBoxGutters_valuedChanged);

    connect(WQSliderMargin(), &WQSlider::ValueChanged, this, &CCPrefOutput::WQSliderMargin_ValueChanged);
    connect(WQSliderBorder(), &WQSlider::ValueChanged, this, &CCPrefOutput::WQSliderBorder_ValueChanged);
    connect(WQSliderStroke(), &WQSlider::ValueChanged, this, &CCPrefOutput::WQSliderStroke_ValueChanged);
    connect(WQButtonlockBorder(), &ZSButtonIcon::Action, this, &CCPrefOutput::WQButtonlockBorder_Action);

    connect(TextFieldMargin(), &CCTextFieldSmall::KeyDownText, this, &CCPrefOutput::TextFieldMargin_KeyDownText);
    connect(TextFieldBorder(), &CCTextFieldSmall::KeyDownText, this, &CCPrefOutput::TextFieldBorder_KeyDownText);
    connect(TextFieldStroke(), &CCTextFieldSmall::KeyDownText, this, &CCPrefOutput::TextFieldStroke_KeyDownText);
    connect(TextFieldMargin(), &CCTextFieldSmall::LostFocusTextField, this,
            &CCPrefOutput::TextFieldMargin_LostFocusTextField);
    connect(TextFieldBorder(), &CCTextFieldSmall::LostFocusTextField, this,
            &CCPrefOutput::TextFieldBorder_LostFocusTextField);
    connect(TextFieldStroke(), &CCTextFieldSmall::LostFocusTextField, this,
            &CCPrefOutput::TextFieldStroke_LostFocusTextField);
    connect(WQColorSelectorStroke(), &WQColorSelector::Action, this, &CCPrefOutput::WQColorSelectorStroke_Action);
}

void CCPrefOutput::VQCheckBoxCenter_valuedChanged()
{
    copyToAlbum(&FolvaneProject::setRtcenterToTrim, VQCheckBoxCenter());
}

void CCPrefOutput::VQCheckBoxCenterGutter_valuedChanged()
{
    // Centring on the gutter needs it shown; the box is set quietly, so the
    // album's own gutter setting stays as it was.
    if (VQCheckBoxCenterGutter()->state())
        VQCheckBoxGutters()->setState(true);
    copyToAlbum(&FolvaneProject::setRtcenterToGutter, VQCheckBoxCenterGutter());
}

void CCPrefOutput::VQCheckBoxSafeGuides_valuedChanged()
{
    copyToAlbum(&FolvaneProject::setRtsafeGuidesOn, VQCheckBoxSafeGuides());
}

void CCPrefOutput::VQCheckBoxGutters_valuedChanged()
{
    copyToAlbum(&FolvaneProject::setRtgutterTrimOn, VQCheckBoxGutters());
}

namespace {
bool lockedDown(const ZSButtonIcon* lock)
{
    return lock->state().compare(QStringLiteral("down"), Qt::CaseInsensitive) == 0;
}
} // namespace

void CCPrefOutput::WQSliderMargin_ValueChanged()
{
    followSlider(WQSliderMargin(), TextFieldMargin(), WQSliderBorder(), TextFieldBorder(),
                 lockedDown(WQButtonlockBorder()));
}

void CCPrefOutput::WQSliderBorder_ValueChanged()
{
    followSlider(WQSliderBorder(), TextFieldBorder(), WQSliderMargin(), TextFieldMargin(),
                 lockedDown(WQButtonlockBorder()));
}

void CCPrefOutput::WQSliderStroke_ValueChanged()
{
    TextFieldStroke()->setTextDefault(wholeText(WQSliderStroke()->value()));
}

void CCPrefOutput::WQButtonlockBorder_Action()
{
    WQSlider* margin = WQSliderMargin();
    WQSlider* border = WQSliderBorder();
    if (WQButtonlockBorder()->state().compare(QStringLiteral("up"), Qt::CaseInsensitive) == 0) {
        margin->joinedTop = false;
        border->joinedBottom = false;
    } else {
        // Locking takes the margin's width for both, never the border's.
        border->setValue(margin->value());
        TextFieldBorder()->setTextDefault(TextFieldMargin()->textDefault());
        margin->joinedTop = true;
        border->joinedBottom = true;
    }
    margin->update();
    border->update();
}

void CCPrefOutput::TextFieldMargin_KeyDownText(const QString& key)
{
    if (commitsField(key))
        applyFieldToSlider(TextFieldMargin(), WQSliderMargin());
}

void CCPrefOutput::TextFieldBorder_KeyDownText(const QString& key)
{
    if (commitsField(key))
        applyFieldToSlider(TextFieldBorder(), WQSliderBorder());
}

void CCPrefOutput::TextFieldStroke_KeyDownText(const QString& key)
{
    if (commitsField(key))
        applyFieldToSlider(TextFieldStroke(), WQSliderStroke());
}

void CCPrefOutput::TextFieldMargin_LostFocusTextField()
{
    applyFieldWhenDifferent(TextFieldMargin(), WQSliderMargin());
}

void CCPrefOutput::TextFieldBorder_LostFocusTextField()
{
    applyFieldWhenDifferent(TextFieldBorder(), WQSliderBorder());
}

void CCPrefOutput::TextFieldStroke_LostFocusTextField()
{
    applyFieldWhenDifferent(TextFieldStroke(), WQSliderStroke());
}

void CCPrefOutput::WQColorSelectorStroke_Action()
{
    QColor colour = strokeColorDefault.toQColor();
    // The picker offers no transparency: it starts from the colour itself.
    colour.setAlpha(255);
    const bool chosen = Answers::chooseColour(QStringLiteral("Choose a stroke color"), colour);
    if (chosen)
        strokeColorDefault = Color::fromQColor(colour);
    WQColorSelectorStroke()->c = strokeColorDefault.toQColor();
    WQColorSelectorStroke()->update();
}
