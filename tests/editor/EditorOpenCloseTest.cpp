#include "EditorTestSupport.h"

#include "editor/PreferenceColour.h"

TEST_F(EditorFixture, OpeningWithNoKeysGivesTheDefaultsAndWritesTwo)
{
    openPanel();
    ASSERT_NE(panel->defaultTemplate, nullptr);
    const Template& t = *panel->defaultTemplate;
    EXPECT_EQ(t.borderColor, (Color{255, 255, 255, 255}));
    EXPECT_TRUE(t.marginTransparency);
    EXPECT_EQ(t.storedMarginWidth(), 50.0);
    EXPECT_EQ(t.borderWidth, 0.0);
    EXPECT_FALSE(t.marginAsBordersize);
    EXPECT_EQ(t.insideStrokeWidth, 0.0);
    EXPECT_EQ(t.strokeColor, (Color{255, 255, 255, 0}));
    EXPECT_EQ(panel->ZeelAs, QStringLiteral("spreads"));
    EXPECT_FALSE(panel->ImageBrowser1()->hideUsedImages);
    EXPECT_TRUE(panel->ImageBrowser1()->updateHideUsedImages);
    EXPECT_EQ(prefs->getValue("zeelas").toString(), QStringLiteral("spreads"));
    EXPECT_EQ(prefs->getValue("hideUsedImages").toString(), QStringLiteral("false"));
    EXPECT_EQ(prefs->saves, 2);
    EXPECT_EQ(prefs->written, (QStringList{"zeelas", "hideUsedImages"}));
    EXPECT_EQ(panel->parentWindow, &host);
    EXPECT_EQ(panel->TimerFuzzyLoad()->Period(), 200);
    EXPECT_EQ(panel->TimerFuzzyLoad()->Mode(), 0);
}

TEST_F(EditorFixture, OpeningReadsTheDesignDefaults)
{
    prefs->setValue("marginColorDefault", "&h80102030");
    prefs->setValue("marginDefault", "12.5");
    prefs->setValue("borderDefault", "7");
    prefs->setValue("lockBorder", "TRUE");
    prefs->setValue("insideStrokeWidth", "3");
    prefs->setValue("strokeColorDefault", "&h00FF0000");
    prefs->setValue("zeelas", "pages");
    prefs->setValue("hideUsedImages", "true");
    prefs->written.clear();
    openPanel();
    const Template& t = *panel->defaultTemplate;
    EXPECT_EQ(t.borderColor, (Color{0x10, 0x20, 0x30, 0x80}));
    EXPECT_FALSE(t.marginTransparency);
    EXPECT_EQ(t.storedMarginWidth(), 12.5);
    EXPECT_EQ(t.borderWidth, 7.0);
    EXPECT_TRUE(t.marginAsBordersize);
    EXPECT_EQ(t.insideStrokeWidth, 3.0);
    EXPECT_EQ(t.strokeColor, (Color{255, 0, 0, 0}));
    EXPECT_EQ(panel->ZeelAs, QStringLiteral("pages"));
    EXPECT_TRUE(panel->ImageBrowser1()->hideUsedImages);
    EXPECT_EQ(prefs->saves, 0);
    EXPECT_TRUE(prefs->written.isEmpty());
}

TEST_F(EditorFixture, TransparencyByteDecidesMarginTransparency)
{
    const std::pair<const char*, bool> cases[] = {
        {"&hFF000000", true}, {"&h00000000", false}, {"&h80000000", false}, {"FF000000", true}};
    for (const auto& [text, transparent] : cases) {
        panel = std::make_unique<ccZeel>();
        prefs->setValue("marginColorDefault", text);
        openPanel();
        EXPECT_EQ(panel->defaultTemplate->marginTransparency, transparent) << text;
    }
}

TEST_F(EditorFixture, OnlyTrueInAnyCaseLinksMarginAndBorder)
{
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"True", true}, {"yes", false}, {"1", false}};
    for (const auto& [text, linked] : cases) {
        panel = std::make_unique<ccZeel>();
        prefs->setValue("lockBorder", text);
        openPanel();
        EXPECT_EQ(panel->defaultTemplate->marginAsBordersize, linked) << text;
    }
}

TEST_F(EditorFixture, AnEmptyZeelasIsOverwrittenAndSaved)
{
    prefs->setValue("zeelas", "");
    prefs->setValue("hideUsedImages", "false");
    openPanel();
    EXPECT_EQ(prefs->getValue("zeelas").toString(), QStringLiteral("spreads"));
    EXPECT_EQ(prefs->saves, 1);
}

TEST_F(EditorFixture, TheThumbnailSizeSetsTheStripBand)
{
    const std::pair<const char*, int> cases[] = {{"Large", 235}, {"Medium", 205}, {"Small", 175}, {"Huge", 175}, {"", 175}};
    for (const auto& [size, band] : cases) {
        panel = std::make_unique<ccZeel>();
        prefs->setValue("thumbnailSize", size);
        openPanel();
        EXPECT_EQ(panel->height() - panel->CanvasToolBarResize()->y(), band) << size;
        EXPECT_EQ(panel->ImageBrowser1()->height(), band) << size;
        EXPECT_FALSE(panel->ImageBrowser1()->hideUsed);
    }
}

TEST_F(EditorFixture, ACellWidthOf121PassesSixty)
{
    panel->ImageBrowser1()->open(); // 120 from the preference
    panel->ImageBrowser1()->cellWidth = 121;
    openPanel();
    EXPECT_EQ(panel->height() - panel->CanvasToolBarResize()->y(), 115 + 60);
}

TEST_F(EditorFixture, ClosingStoresTheWindowSizeHeightFirstAndSavesOnce)
{
    openPanel();
    prefs->written.clear();
    prefs->saves = 0;
    panel->CCMarginColor1()->show();
    host.frame = QRect(0, 0, 1234, 777);
    panel->Event_Close();
    EXPECT_EQ(prefs->written, (QStringList{"windowheight", "windowwidth"}));
    EXPECT_EQ(prefs->getValue("windowheight").toString(), QStringLiteral("777"));
    EXPECT_EQ(prefs->getValue("windowwidth").toString(), QStringLiteral("1234"));
    EXPECT_EQ(prefs->saves, 1);
    EXPECT_TRUE(panel->CCMarginColor1()->isHidden());
}

TEST(PreferenceColour, ReadsTheStoredForms)
{
    EXPECT_EQ(colourFromPreference("&hFF000000"), (Color{0, 0, 0, 255}));
    EXPECT_EQ(colourFromPreference("&c00FFFFFF"), (Color{255, 255, 255, 0}));
    EXPECT_EQ(colourFromPreference("#102030"), (Color{0x10, 0x20, 0x30, 0}));
    EXPECT_EQ(colourFromPreference("#00102030"), (Color{0x10, 0x20, 0x30, 255})); // Qt's form: alpha 0 is clear
    EXPECT_EQ(colourFromPreference("16777215"), (Color{255, 255, 255, 0}));
    EXPECT_FALSE(colourFromPreference("blue").has_value());
    EXPECT_FALSE(colourFromPreference("").has_value());
}
