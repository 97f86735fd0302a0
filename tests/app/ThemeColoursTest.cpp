#include "app/ThemeColours.h"

#include <gtest/gtest.h>

using namespace Globals;

TEST(ThemeColoursTest, PaletteFollowsNightMode)
{
    EXPECT_EQ(themeColour(ThemeColour::MainText, false), QColor(35, 35, 35));
    EXPECT_EQ(themeColour(ThemeColour::MainBackGround, false), QColor(222, 222, 222));
    EXPECT_EQ(themeColour(ThemeColour::MainText, true), QColor(193, 193, 193));
    EXPECT_EQ(themeColour(ThemeColour::MainBackGround, true), QColor(35, 35, 35));
    EXPECT_EQ(themeColour(ThemeColour::ControlBackground, true), QColor(16, 16, 16));
    EXPECT_EQ(themeColour(ThemeColour::SecondaryText, false), QColor(85, 85, 85));
}

TEST(ThemeColoursTest, HexAndCommaTextForms)
{
    EXPECT_EQ(get6digitHexColor(QColor(0, 148, 174)), "0094AE");
    EXPECT_EQ(get6digitHexColor(QColor(1, 2, 3, 10)), "010203");
    EXPECT_EQ(get6digitHexColor(Qt::white), "FFFFFF");
    EXPECT_EQ(ColorToString(QColor(0, 148, 174)), "0,148,174");
    EXPECT_EQ(ColorToString(QColor(255, 255, 255, 0)), "255,255,255");
    EXPECT_EQ(StringToColor("255,255,255"), QColor(255, 255, 255));
}

TEST(ThemeColoursTest, StringToColorReadsDamagedTextAsBlackOrZero)
{
    const std::pair<const char*, QColor> cases[] = {
        {"", QColor(0, 0, 0)}, {"12,34", QColor(0, 0, 0)}, {"1,2,3,4", QColor(0, 0, 0)},
        {"a,b,c", QColor(0, 0, 0)}, {"200,x,7", QColor(200, 0, 7)}, {"12.9,0,0", QColor(12, 0, 0)},
        {"300,-4,9", QColor(255, 0, 9)}};
    for (const auto& [text, colour] : cases) {
        const QColor got = StringToColor(text);
        EXPECT_EQ(got, colour) << text;
        EXPECT_EQ(got.alpha(), 255) << text;
    }
}
