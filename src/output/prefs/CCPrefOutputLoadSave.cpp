// The Output pane's settings: loaded from the preference store into the
// controls and the three colour properties when the pane opens, and written
// back by the settings' close button. Between the two the controls hold the
// working values; nothing else writes these keys from the pane.
#include "output/prefs/CCPrefOutput.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/TextHelpers.h"
#include "editor/PreferenceColour.h"
#include "output/prefs/OutputChoices.h"
#include "output/prefs/OutputPaneLinks.h"
#include "editor/ccZeel.h"
#include "prefs/Preferences.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/VQCheckBox.h"

using namespace OutputChoices;

namespace {

// What an empty or unreadable colour text loads as: the colours the editor
// falls back to for the same keys.
const Color kWhite{255, 255, 255, 0};
const Color kTransparentMargin{255, 255, 255, 255};

QString stored(const Preferences& prefs, const char* key)
{
    return prefs.getValue(QString::fromLatin1(key)).toString();
}

Color storedColour(const Preferences& prefs, const char* key, const Color& fallback)
{
    return colourFromPreference(stored(prefs, key)).value_or(fallback);
}

// The store's colour form keeps the transparency byte ("#AARRGGBB" when not
// opaque), and reads back through colourFromPreference.
QVariant colourValue(const Color& colour)
{
    return QVariant(colour.toQColor());
}

// Puts a number field's leading number into its slider, which clamps and
// rounds it, and shows the slider's value in the field again.
void normaliseThroughSlider(WQSlider* slider, CCTextFieldSmall* field)
{
    slider->setValue(Globals::leadingNumber(field->textDefault()));
    field->setTextDefault(wholeNumberText(slider->value()));
}

} // namespace

void CCPrefOutput::loadPrefsOutput()
{
    const Preferences* store = appContext().prefs;
    if (!store)
        return; // nothing to load: the controls keep their layout values
    const Preferences& prefs = *store;

    TextFieldFolder()->setTextDefault(stored(prefs, "defaultFolder"));
    showSaveLocation(isTrue(stored(prefs, "useSameFolder")));
    ZSPopupColorProfile()->setCurrentText(colorProfileShown(stored(prefs, "colorProfile")));
    ZSPopupMixItUp()->setCurrentText(mixItUpShown(stored(prefs, "mixitup")));

    const QString quality = stored(prefs, "ImageQuality");
    TextFieldimageQuality()->setTextDefault(quality.isEmpty() ? QStringLiteral("99") : quality);
    // The slider's change handler writes the normalised number back.
    WQSliderImageQuality()->setValue(Globals::leadingNumber(TextFieldimageQuality()->textDefault()));

    VQCheckBoxCenter()->setState(isTrue(stored(prefs, "centerToTrim")));
    VQCheckBoxCenterGutter()->setState(isTrue(stored(prefs, "centerToGutter")));
    VQCheckBoxSafeGuides()->setState(isNotFalse(stored(prefs, "safeGuidesOn")));
    TextFieldSafeGuides()->setTextDefault(stored(prefs, "safeGuidesValue"));
    ZSPopupSafeGuideUnits()->setCurrentText(unitsShown(stored(prefs, "safeGuidesUnits")));
    VQCheckBoxGutters()->setState(isNotFalse(stored(prefs, "gutterTrimOn")));
    TextFieldGutters()->setTextDefault(stored(prefs, "gutterTrimValue"));
    ZSPopupGutterUnits()->setCurrentText(unitsShown(stored(prefs, "gutterTrimUnits")));

    // Border and margin are brought into range while the lock is still up,
    // so each keeps its own number.
    TextFieldBorder()->setTextDefault(stored(prefs, "borderDefault"));
    TextFieldMargin()->setTextDefault(stored(prefs, "marginDefault"));
    normaliseThroughSlider(WQSliderMargin(), TextFieldMargin());
    normaliseThroughSlider(WQSliderBorder(), TextFieldBorder());
    const bool locked = isTrue(stored(prefs, "lockBorder"));
    WQButtonlockBorder()->setState(locked ? QStringLiteral("down") : QStringLiteral("up"));
    WQSliderMargin()->joinedTop = locked;
    WQSliderBorder()->joinedBottom = locked;
    if (locked) {
        // A locked margin follows the border.
        normaliseThroughSlider(WQSliderBorder(), TextFieldBorder());
        TextFieldMargin()->setTextDefault(TextFieldBorder()->textDefault());
        normaliseThroughSlider(WQSliderMargin(), TextFieldMargin());
    }
    WQSliderMargin()->update();
    WQSliderBorder()->update();

    backgroundColorDefault = storedColour(prefs, "backgroundColorDefault", kWhite);
    marginColorDEfault = storedColour(prefs, "marginColorDefault", kTransparentMargin);
    CanvasMarginColor()->update();
    CanvasBGColor()->update();

    TextFieldStroke()->setTextDefault(stored(prefs, "insideStrokeWidth"));
    normaliseThroughSlider(WQSliderStroke(), TextFieldStroke());
    strokeColorDefault = storedColour(prefs, "strokeColorDefault", kWhite);
    WQColorSelectorStroke()->c = strokeColorDefault.toQColor();
    WQColorSelectorStroke()->update();

    const QString zeelAs = stored(prefs, "zeelas");
    VQCheckBoxFirstLastpage()->setState(isTrue(stored(prefs, "startrightendleft"))
                                        || zeelAs.compare(QLatin1String("mixed"), Qt::CaseInsensitive) == 0);
    ZSPopupZeelDefaults()->setCurrentText(zeelAsShown(zeelAs));
    ZSPopupZeelFormat()->setCurrentText(zeelFormatShown(stored(prefs, "zeelasFormat")));
    TextFieldEditor()->setTextDefault(stored(prefs, "imageEditor"));
}

void CCPrefOutput::SavePrefsOutput()
{
    Preferences* store = appContext().prefs;
    if (!store)
        return;
    Preferences& prefs = *store;
    auto set = [&prefs](const char* key, const QVariant& value) { prefs.setValue(QString::fromLatin1(key), value); };

    set("defaultFolder", TextFieldFolder()->textDefault());
    set("useSameFolder", ZSRadioBoxSaveSameFolder()->state());
    set("defaultFileType", QStringLiteral("JPEG"));
    set("ImageQuality", TextFieldimageQuality()->textDefault());
    set("sharpenRadius", 1);
    set("colorProfile", ZSPopupColorProfile()->CurrentText());
    set("mixitup", ZSPopupMixItUp()->CurrentText());
    set("sharpen", QStringLiteral("true"));
    set("designThumbnails", QStringLiteral("true"));
    set("centerToTrim", flagText(VQCheckBoxCenter()->state()));
    set("centerToGutter", flagText(VQCheckBoxCenterGutter()->state()));
    // "crashLogs" is the user's own choice and stays as stored.
    set("safeGuidesOn", flagText(VQCheckBoxSafeGuides()->state()));
    set("safeGuidesValue", TextFieldSafeGuides()->textDefault());
    set("safeGuidesUnits", ZSPopupSafeGuideUnits()->CurrentText());
    if (VQCheckBoxCenterGutter()->state() && !VQCheckBoxGutters()->state()) {
        Answers::notice(QStringLiteral("Centering to gutter requires a visible gutter."));
        set("gutterTrimOn", QStringLiteral("true"));
    } else {
        set("gutterTrimOn", flagText(VQCheckBoxGutters()->state()));
    }
    set("gutterTrimValue", TextFieldGutters()->textDefault());
    set("gutterTrimUnits", ZSPopupGutterUnits()->CurrentText());
    const bool locked = WQButtonlockBorder()->state().compare(QLatin1String("down"), Qt::CaseInsensitive) == 0;
    set("lockBorder", flagText(locked));
    set("borderDefault", TextFieldBorder()->textDefault());
    set("marginDefault", TextFieldMargin()->textDefault());
    set("backgroundColorDefault", colourValue(backgroundColorDefault));
    set("marginColorDefault", colourValue(marginColorDEfault));

    // New image groups take these while the program runs; the editor reads
    // the store again only when it opens.
    ccZeel* editor = paneEditor();
    const TemplatePtr defaults = editor ? editor->defaultTemplate : TemplatePtr();
    if (defaults) {
        defaults->borderColor = marginColorDEfault;
        defaults->marginTransparency = marginColorDEfault.alpha == 255;
        defaults->borderWidth = Globals::leadingNumber(TextFieldBorder()->textDefault());
        defaults->setMarginWidth(Globals::leadingNumber(TextFieldMargin()->textDefault()));
        defaults->marginAsBordersize = locked;
    }
    set("insideStrokeWidth", TextFieldStroke()->textDefault());
    set("strokeColorDefault", colourValue(strokeColorDefault));
    if (defaults) {
        defaults->insideStrokeWidth = Globals::leadingNumber(TextFieldStroke()->textDefault());
        defaults->strokeColor = strokeColorDefault;
    }

    set("zeelas", zeelAsStored(ZSPopupZeelDefaults()->CurrentText()));
    set("startrightendleft", VQCheckBoxFirstLastpage()->state());
    set("zeelasFormat", zeelFormatStored(ZSPopupZeelFormat()->CurrentText()));
    set("imageEditor", TextFieldEditor()->textDefault());
}
