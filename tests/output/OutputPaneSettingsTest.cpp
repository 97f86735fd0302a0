// The Output pane's settings: what each stored text loads as, the order
// and forms its save writes, the centre-to-gutter rule and the editor's
// default template.
#include "OutputPaneFixture.h"

#include "editor/PreferenceColour.h"
#include "prefs/ui/ccPreferences.h"
#include "widgets/WQColorSelector.h"
#include "widgets/WQSlider.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/VQCheckBox.h"

#include <QFile>
#include <functional>

namespace {

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

TEST_F(OutputPaneTest, AnEmptyStoreLoadsEveryFallback)
{
    CCPrefOutput& p = open();
    EXPECT_EQ(p.TextFieldFolder()->textDefault(), "");
    EXPECT_TRUE(p.ZSRadioBoxCustom()->state());
    EXPECT_FALSE(p.ZSRadioBoxSaveSameFolder()->state());
    EXPECT_TRUE(p.TextFieldFolder()->isEnabled());
    EXPECT_TRUE(p.ZSButtonPictureBrowse()->isEnabled());
    EXPECT_EQ(p.ZSPopupColorProfile()->CurrentText(), "sRGB");
    EXPECT_EQ(p.ZSPopupColorProfile()->Options, QStringList({"sRGB", "Adobe RGB (1998)"}));
    EXPECT_EQ(p.ZSPopupMixItUp()->CurrentText(), "New ( cycle possible designs )");
    EXPECT_EQ(p.ZSPopupMixItUp()->Options.size(), 2);
    EXPECT_EQ(p.ZSPopupZeelDefaults()->Options, QStringList({"Zeel as spreads", "Zeel as pages"}));
    EXPECT_EQ(p.TextFieldimageQuality()->textDefault(), "99");
    EXPECT_EQ(p.WQSliderImageQuality()->value(), 99);
    EXPECT_FALSE(p.VQCheckBoxCenter()->state());
    EXPECT_FALSE(p.VQCheckBoxCenterGutter()->state());
    EXPECT_TRUE(p.VQCheckBoxSafeGuides()->state());
    EXPECT_TRUE(p.VQCheckBoxGutters()->state());
    EXPECT_EQ(p.TextFieldSafeGuides()->textDefault(), "");
    EXPECT_EQ(p.TextFieldGutters()->textDefault(), "");
    EXPECT_EQ(p.ZSPopupSafeGuideUnits()->CurrentText(), "inches");
    EXPECT_EQ(p.ZSPopupGutterUnits()->CurrentText(), "inches");
    EXPECT_EQ(p.TextFieldBorder()->textDefault(), "0");
    EXPECT_EQ(p.TextFieldMargin()->textDefault(), "0");
    EXPECT_EQ(p.WQSliderMargin()->value(), 0);
    EXPECT_EQ(p.WQButtonlockBorder()->state(), "up");
    EXPECT_EQ(p.TextFieldStroke()->textDefault(), "0");
    EXPECT_FALSE(p.VQCheckBoxFirstLastpage()->state());
    EXPECT_EQ(p.ZSPopupZeelDefaults()->CurrentText(), "Zeel as spreads");
    EXPECT_EQ(p.ZSPopupZeelFormat()->CurrentText(), "Zeel as JPGs");
    EXPECT_EQ(p.TextFieldEditor()->textDefault(), "");
    // The margin, border and stroke numbers stand centred in their fields.
    EXPECT_EQ(p.TextFieldMargin()->TextField1()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(p.TextFieldStroke()->TextField1()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // Unreadable colours: white backgrounds and strokes, no margin colour.
    EXPECT_EQ(p.backgroundColorDefault, (Color{255, 255, 255, 0}));
    EXPECT_EQ(p.marginColorDEfault.alpha, 255);
    EXPECT_EQ(p.strokeColorDefault, (Color{255, 255, 255, 0}));
}

TEST_F(OutputPaneTest, StoredTextsLoadByTheirKeysRules)
{
    using Read = std::function<QString(CCPrefOutput&)>;
    const Read profile = [](CCPrefOutput& p) { return p.ZSPopupColorProfile()->CurrentText(); };
    const Read mix = [](CCPrefOutput& p) { return p.ZSPopupMixItUp()->CurrentText(); };
    const Read zeelAs = [](CCPrefOutput& p) {
        return p.ZSPopupZeelDefaults()->CurrentText() + " / " + onOff(p.VQCheckBoxFirstLastpage()->state());
    };
    const Read format = [](CCPrefOutput& p) { return p.ZSPopupZeelFormat()->CurrentText(); };
    const Read trim = [](CCPrefOutput& p) { return onOff(p.VQCheckBoxCenter()->state()); };
    const Read guides = [](CCPrefOutput& p) { return onOff(p.VQCheckBoxSafeGuides()->state()); };
    const Read gutter = [](CCPrefOutput& p) { return onOff(p.VQCheckBoxGutters()->state()); };
    const Read units = [](CCPrefOutput& p) { return p.ZSPopupGutterUnits()->CurrentText(); };
    const Read sameFolder = [](CCPrefOutput& p) {
        return onOff(p.ZSRadioBoxSaveSameFolder()->state()) + " " + onOff(p.ZSRadioBoxCustom()->state()) + " "
            + onOff(p.TextFieldFolder()->isEnabled()) + " " + onOff(p.ZSButtonPictureBrowse()->isEnabled());
    };
    const struct {
        const char* key;
        QString stored;
        Read read;
        QString shown;
    } cases[] = {
        {"colorProfile", "sRGB - Relative Colormetric", profile, "sRGB"},
        {"colorProfile", "sRGB - Perceptual", profile, "sRGB"},
        {"colorProfile", "adobe rgb (1998)", profile, "Adobe RGB (1998)"},
        {"mixitup", "Original ( cycle image placement )", mix, "Original ( cycle image placement )"},
        {"mixitup", "something else", mix, "New ( cycle possible designs )"},
        {"zeelas", "pages", zeelAs, "Zeel as pages / off"},
        {"zeelas", "mixed", zeelAs, "Zeel as spreads / on"},
        {"zeelasFormat", "PDF", format, "Zeel as PDFs"},
        {"zeelasFormat", "tiff", format, "Zeel as JPGs"},
        {"centerToTrim", "TRUE", trim, "on"},
        {"centerToTrim", "yes", trim, "off"},
        {"safeGuidesOn", "False", guides, "off"},
        {"safeGuidesOn", "no", guides, "on"},
        {"gutterTrimOn", "false", gutter, "off"},
        {"gutterTrimUnits", "MM", units, "mm"},
        {"useSameFolder", "True", sameFolder, "on off off off"},
        {"useSameFolder", "1", sameFolder, "off on on on"},
    };
    for (const auto& c : cases) {
        prefs->restoreDefaults();
        CCPrefOutput& p = open({{c.key, c.stored}});
        EXPECT_EQ(c.read(p), c.shown) << c.key << " = " << c.stored.toStdString();
    }
}

TEST_F(OutputPaneTest, MixedZeelAsChecksStartRightWhateverIsStoredAndSavesAsSpreads)
{
    open({{"zeelas", "mixed"}, {"startrightendleft", "false"}, {"colorProfile", "sRGB - Perceptual"}});
    pane->SavePrefsOutput();
    EXPECT_EQ(value("zeelas"), "spreads");
    EXPECT_EQ(value("startrightendleft"), "true");
    EXPECT_EQ(value("colorProfile"), "sRGB");
}

TEST_F(OutputPaneTest, NumbersAreBroughtIntoTheirSlidersRange)
{
    const struct {
        const char* key;
        QString stored;
        QString loaded;
    } cases[] = {
        {"ImageQuality", "50", "75"},    {"ImageQuality", "120", "100"}, {"ImageQuality", "abc", "75"},
        {"ImageQuality", "", "99"},      {"ImageQuality", "80.5", "81"}, {"borderDefault", "300", "250"},
        {"borderDefault", "12.6", "13"}, {"borderDefault", "", "0"},     {"marginDefault", "-5", "0"},
        {"marginDefault", "40px", "40"}, {"insideStrokeWidth", "45", "30"},
    };
    for (const auto& c : cases) {
        prefs->restoreDefaults();
        CCPrefOutput& p = open({{c.key, c.stored}});
        const QString key = QString::fromLatin1(c.key);
        CCTextFieldSmall* field = key == "ImageQuality" ? p.TextFieldimageQuality()
            : key == "borderDefault"                    ? p.TextFieldBorder()
            : key == "marginDefault"                    ? p.TextFieldMargin()
                                                        : p.TextFieldStroke();
        WQSlider* slider = key == "ImageQuality" ? p.WQSliderImageQuality()
            : key == "borderDefault"             ? p.WQSliderBorder()
            : key == "marginDefault"             ? p.WQSliderMargin()
                                                 : p.WQSliderStroke();
        EXPECT_EQ(field->textDefault(), c.loaded) << c.key << " = " << c.stored.toStdString();
        EXPECT_EQ(slider->value(), c.loaded.toDouble()) << c.key << " = " << c.stored.toStdString();
        // The save stores what the field then holds.
        p.SavePrefsOutput();
        EXPECT_EQ(value(c.key), c.loaded) << c.key;
    }
}

TEST_F(OutputPaneTest, ALockedMarginLoadsAndSavesAsTheBorder)
{
    CCPrefOutput& p = open({{"lockBorder", "true"}, {"borderDefault", "10"}, {"marginDefault", "30"}});
    EXPECT_EQ(p.WQButtonlockBorder()->state(), "down");
    EXPECT_TRUE(p.WQSliderMargin()->joinedTop);
    EXPECT_TRUE(p.WQSliderBorder()->joinedBottom);
    EXPECT_EQ(p.WQSliderMargin()->value(), 10);
    EXPECT_EQ(p.WQSliderBorder()->value(), 10);
    EXPECT_EQ(p.TextFieldMargin()->textDefault(), "10");
    EXPECT_EQ(p.TextFieldBorder()->textDefault(), "10");
    giveEditorTemplate();
    p.SavePrefsOutput();
    EXPECT_EQ(value("marginDefault"), "10");
    EXPECT_EQ(value("lockBorder"), "true");
    EXPECT_TRUE(editorTemplate->marginAsBordersize);

    prefs->restoreDefaults();
    CCPrefOutput& unlocked = open({{"lockBorder", "false"}, {"borderDefault", "10"}, {"marginDefault", "30"}});
    EXPECT_EQ(unlocked.WQButtonlockBorder()->state(), "up");
    EXPECT_FALSE(unlocked.WQSliderMargin()->joinedTop);
    EXPECT_EQ(unlocked.TextFieldMargin()->textDefault(), "30");
    EXPECT_EQ(unlocked.TextFieldBorder()->textDefault(), "10");
}

TEST_F(OutputPaneTest, ColoursLoadAndSaveWithTheirTransparency)
{
    // Written by the start-up migration in the store's own colour form.
    prefs->setValue("backgroundColorDefault", QColor(10, 20, 30));
    prefs->setValue("marginColorDefault", QColor(0, 0, 0, 0));
    prefs->setValue("strokeColorDefault", QColor(200, 100, 50, 128));
    CCPrefOutput& p = open();
    EXPECT_EQ(p.backgroundColorDefault, (Color{10, 20, 30, 0}));
    EXPECT_EQ(p.marginColorDEfault, (Color{0, 0, 0, 255}));
    EXPECT_EQ(p.strokeColorDefault, (Color{200, 100, 50, 127}));
    EXPECT_EQ(p.WQColorSelectorStroke()->c, QColor(200, 100, 50, 128));

    p.backgroundColorDefault = Color{1, 2, 3, 0};
    p.marginColorDEfault = Color{40, 50, 60, 255};
    p.strokeColorDefault = Color{7, 8, 9, 0};
    p.SavePrefsOutput();
    EXPECT_EQ(colourFromPreference(value("backgroundColorDefault")), (Color{1, 2, 3, 0}));
    EXPECT_EQ(colourFromPreference(value("marginColorDefault")), (Color{40, 50, 60, 255}));
    EXPECT_EQ(colourFromPreference(value("strokeColorDefault")), (Color{7, 8, 9, 0}));
}

TEST_F(OutputPaneTest, SaveWritesItsKeysInOrderWithTheFixedOnes)
{
    CCPrefOutput& p = open();
    p.SavePrefsOutput();
    const QStringList order = {
        "defaultFolder",   "useSameFolder",   "defaultFileType",   "ImageQuality",       "sharpenRadius",
        "colorProfile",    "mixitup",         "sharpen",           "designThumbnails",   "centerToTrim",
        "centerToGutter",  "safeGuidesOn",    "safeGuidesValue",   "safeGuidesUnits",    "gutterTrimOn",
        "gutterTrimValue", "gutterTrimUnits", "lockBorder",        "borderDefault",      "marginDefault",
        "backgroundColorDefault", "marginColorDefault", "insideStrokeWidth", "strokeColorDefault", "zeelas",
        "startrightendleft", "zeelasFormat", "imageEditor"};
    EXPECT_EQ(prefs->preferenceItemNamesList(), order);
    EXPECT_EQ(value("defaultFileType"), "JPEG");
    EXPECT_EQ(value("sharpenRadius"), "1");
    EXPECT_EQ(value("sharpen"), "true");
    EXPECT_EQ(value("designThumbnails"), "true");
    EXPECT_EQ(value("useSameFolder"), "false");
    EXPECT_EQ(value("safeGuidesOn"), "true");
    EXPECT_EQ(value("zeelasFormat"), "jpg");
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(OutputPaneTest, SaveKeepsTheUsersCrashReportChoiceAndStoresFieldTextsAsTyped)
{
    CCPrefOutput& p = open({{"crashLogs", "false"}, {"sharpen", "false"}});
    p.TextFieldSafeGuides()->setTextDefault("12");
    p.ZSPopupSafeGuideUnits()->setCurrentText("mm");
    p.TextFieldFolder()->setTextDefault("/no/such/folder");
    p.TextFieldGutters()->setTextDefault("abc");
    p.SavePrefsOutput();
    EXPECT_EQ(value("crashLogs"), "false");
    EXPECT_EQ(value("sharpen"), "true");
    EXPECT_EQ(value("safeGuidesValue"), "12");
    EXPECT_EQ(value("safeGuidesUnits"), "mm");
    EXPECT_EQ(value("defaultFolder"), "/no/such/folder");
    EXPECT_EQ(value("gutterTrimValue"), "abc");
}

TEST_F(OutputPaneTest, CentringToTheGutterForcesAVisibleGutterAfterOneWarning)
{
    CCPrefOutput& p = open({{"centerToGutter", "true"}, {"gutterTrimOn", "false"}});
    ASSERT_TRUE(p.VQCheckBoxCenterGutter()->state());
    ASSERT_FALSE(p.VQCheckBoxGutters()->state());
    p.SavePrefsOutput();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked().first().kind, Question::Kind::Notice);
    EXPECT_EQ(answers.asked().first().text, "Centering to gutter requires a visible gutter.");
    EXPECT_TRUE(answers.asked().first().alertIcon);
    EXPECT_EQ(value("centerToGutter"), "true");
    EXPECT_EQ(value("gutterTrimOn"), "true");
    EXPECT_FALSE(p.VQCheckBoxGutters()->state()) << "the pane's box stays as it was";
    EXPECT_EQ(value("imageEditor"), "") << "the save goes on";

    answers.clear();
    p.VQCheckBoxCenterGutter()->setState(false);
    p.SavePrefsOutput();
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(value("gutterTrimOn"), "false");
}

TEST_F(OutputPaneTest, SaveHandsTheEditorsTemplateTheDesignDefaults)
{
    // Without an editor every key is written all the same.
    CCPrefOutput& p = open({{"borderDefault", "12"}, {"marginDefault", "40"}, {"insideStrokeWidth", "3"}});
    p.SavePrefsOutput();
    EXPECT_EQ(value("borderDefault"), "12");

    giveEditorTemplate();
    p.marginColorDEfault = Color{255, 255, 255, 255};
    p.strokeColorDefault = Color{10, 20, 30, 0};
    p.SavePrefsOutput();
    EXPECT_EQ(editorTemplate->borderColor, (Color{255, 255, 255, 255}));
    EXPECT_TRUE(editorTemplate->marginTransparency);
    EXPECT_EQ(editorTemplate->borderWidth, 12);
    EXPECT_EQ(editorTemplate->marginWidth(), 40);
    EXPECT_FALSE(editorTemplate->marginAsBordersize);
    EXPECT_EQ(editorTemplate->insideStrokeWidth, 3);
    EXPECT_EQ(editorTemplate->strokeColor, (Color{10, 20, 30, 0}));

    p.marginColorDEfault = Color{200, 0, 0, 0};
    p.SavePrefsOutput();
    EXPECT_EQ(editorTemplate->borderColor, (Color{200, 0, 0, 0}));
    EXPECT_FALSE(editorTemplate->marginTransparency);
}

TEST_F(OutputPaneTest, TheSettingsCloseButtonWritesThePaneIntoTheFile)
{
    settingsServices().makeOutputPane = [](QWidget* parent) -> OutputSettingsPane* { return new CCPrefOutput(parent); };
    prefs->setValue("zeelasFormat", "pdf");
    {
        ccPreferences page;
        auto* output = page.findChild<CCPrefOutput*>();
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->ZSPopupZeelFormat()->CurrentText(), "Zeel as PDFs") << "loaded when made";
        output->TextFieldEditor()->setTextDefault("/opt/editor");
        page.ZSButtonPicture2_Action();
    }
    QFile file(prefs->preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains("/opt/editor"));
    EXPECT_TRUE(written.contains("defaultFileType"));
}

} // namespace
