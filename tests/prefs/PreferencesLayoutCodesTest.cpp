#include "prefs/Preferences.h"
#include "PreferencesTestUtil.h"

#include <limits>

namespace {
QString slot(const Preferences& prefs, int n)
{
    return prefs.getValue(QString("extralayout%1").arg(n)).toString();
}
} // namespace

TEST_F(PreferencesTest, LayoutCodesByImageCount)
{
    Preferences prefs;
    for (const QString code : {"2|1|2", "1/0", "3|1|2", "5", "1/1|4", "x|2|3", "1.9|1.9|1.9", "2/3"})
        prefs.AddLayoutString(code);
    EXPECT_EQ(prefs.GetLayoutStrings(5), QStringList({"2|1|2", "1/1|4", "x|2|3", "2/3"}));
    EXPECT_EQ(prefs.GetLayoutStrings(1), QStringList({"1/0"}));
    EXPECT_EQ(prefs.GetLayoutStrings(6), QStringList({"3|1|2"}));
    EXPECT_EQ(prefs.GetLayoutStrings(3), QStringList({"1.9|1.9|1.9"})); // cut after each piece: 1, 2, 3... not 5
    EXPECT_TRUE(prefs.GetLayoutStrings(0).isEmpty());
    EXPECT_TRUE(prefs.GetLayoutStrings(-2).isEmpty());
}

TEST_F(PreferencesTest, LayoutCodesOfCountsBeyondEveryWholeNumberFitNoGroup)
{
    Preferences prefs;
    for (const QString code : {"55555555555555555555|1", "-55555555555555555555/2", "2|1"})
        prefs.AddLayoutString(code);
    EXPECT_EQ(prefs.GetLayoutStrings(3), QStringList({"2|1"}));
    EXPECT_TRUE(prefs.GetLayoutStrings(1).isEmpty());
    EXPECT_TRUE(prefs.GetLayoutStrings(std::numeric_limits<int>::max()).isEmpty());
}

TEST_F(PreferencesTest, LayoutCodesKeepFortyAndMoveRepeats)
{
    Preferences prefs;
    for (int i = 1; i <= 40; ++i)
        prefs.AddLayoutString(QString("%1|1").arg(i));
    prefs.AddLayoutString("new|1");
    EXPECT_EQ(slot(prefs, 1), "2|1");
    EXPECT_EQ(slot(prefs, 40), "new|1");

    prefs.AddLayoutString("5|1"); // stored in slot 4, moves to the end
    EXPECT_EQ(slot(prefs, 4), "6|1");
    EXPECT_EQ(slot(prefs, 39), "new|1");
    EXPECT_EQ(slot(prefs, 40), "5|1");
    EXPECT_EQ(slot(prefs, 41), "");
    // Saved at once.
    EXPECT_EQ(Preferences().GetLayoutStrings(6).size(), 1);
}

TEST_F(PreferencesTest, LayoutCodesBeyondFortyAreGatheredOnce)
{
    Preferences prefs;
    for (int n = 1; n <= 60; ++n)
        prefs.setValue(QString("extralayout%1").arg(n), QString("%1|0").arg(n));
    prefs.AddLayoutString("1|1");
    EXPECT_EQ(slot(prefs, 1), "22|0");
    EXPECT_EQ(slot(prefs, 39), "60|0");
    EXPECT_EQ(slot(prefs, 40), "1|1");
    for (int n = 41; n <= 60; ++n)
        EXPECT_EQ(slot(prefs, n), "");
    EXPECT_FALSE(prefs.preferenceItemNamesList().contains("extralayout61"));
}
