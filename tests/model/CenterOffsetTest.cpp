// The centring shift of groups and text boxes.
#include "model/CenterOffset.h"

#include "app/AppContext.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

namespace {
const Centring::Album kAlbum{6000, 36, 300};

Centring::Choices trimOnly()
{
    Centring::Choices c;
    c.toTrim = true;
    return c;
}

Centring::Choices gutterOnly(double value, bool mm)
{
    Centring::Choices c;
    c.toGutter = true;
    c.gutterTrimValue = value;
    c.gutterInMillimetres = mm;
    return c;
}

// Points the application context at a store of its own for one test.
class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = appContext().prefs;
        appContext().prefs = &prefs;
    }
    void TearDown() override { appContext().prefs = m_saved; }
    Preferences prefs;

private:
    Preferences* m_saved = nullptr;
};
} // namespace

TEST(CentringShift, BothAllowancesOffGiveZero)
{
    const Centring::Choices off;
    for (double w : {0.0, 1000.0, 3000.0, 6000.0})
        EXPECT_EQ(Centring::forGroup(w, off, kAlbum), 0);
    EXPECT_EQ(Centring::forText(1000, off, kAlbum), 0);
}

TEST(CentringShift, TrimAllowanceSparesGroupsOnePageWide)
{
    struct Case {
        double width, shift;
    };
    const Case cases[] = {{1000, 18}, {2995, 0}, {3000, 0}, {3005, 0}, {3005.5, 18}, {2994.5, 18}};
    for (const Case& c : cases)
        EXPECT_EQ(Centring::forGroup(c.width, trimOnly(), kAlbum), c.shift) << c.width;
}

TEST(CentringShift, GutterAllowanceInMillimetresOrInches)
{
    EXPECT_DOUBLE_EQ(Centring::forGroup(1000, gutterOnly(5, true), kAlbum), -(300 * 5 / 25.4 / 2));
    EXPECT_DOUBLE_EQ(Centring::forGroup(1000, gutterOnly(0.25, false), kAlbum), -37.5);
    EXPECT_EQ(Centring::forGroup(3000, gutterOnly(0.25, false), kAlbum), 0);
    EXPECT_EQ(Centring::forGroup(1000, gutterOnly(0, true), kAlbum), 0);

    Centring::Choices both = gutterOnly(5, true);
    both.toTrim = true;
    EXPECT_NEAR(Centring::forGroup(1000, both, kAlbum), 18 - 29.5275590551181, 1e-9);
}

TEST(CentringShift, TextBoxesGetOnlyTheTrimAndOnlyExactlyOnePageIsSpared)
{
    EXPECT_EQ(Centring::forText(3000, trimOnly(), kAlbum), 0);
    EXPECT_EQ(Centring::forText(3001, trimOnly(), kAlbum), 18);
    Centring::Choices both = trimOnly();
    both.toGutter = true;
    both.gutterTrimValue = 5;
    EXPECT_EQ(Centring::forText(1000, both, kAlbum), 18);
    EXPECT_EQ(Centring::forText(1000, gutterOnly(5, true), kAlbum), 0);
}

TEST(CentringShift, NoAlbumGivesZero)
{
    EXPECT_EQ(Centring::forGroup(1000, trimOnly(), std::nullopt), 0);
    EXPECT_EQ(Centring::forText(1000, trimOnly(), std::nullopt), 0);
}

TEST_F(PrefsFixture, ChoicesAreReadFromThePreferences)
{
    prefs.setValue(QStringLiteral("centerToTrim"), QStringLiteral("TRUE"));
    prefs.setValue(QStringLiteral("centerToGutter"), QStringLiteral("yes"));
    prefs.setValue(QStringLiteral("gutterTrimValue"), QStringLiteral("5.5"));
    prefs.setValue(QStringLiteral("gutterTrimUnits"), QStringLiteral("MM"));
    Centring::Choices c = Centring::Choices::fromPreferences();
    EXPECT_TRUE(c.toTrim);
    EXPECT_FALSE(c.toGutter);
    EXPECT_EQ(c.gutterTrimValue, 5.5);
    EXPECT_TRUE(c.gutterInMillimetres);

    prefs.DeleteValue(QStringLiteral("gutterTrimValue"));
    prefs.setValue(QStringLiteral("gutterTrimUnits"), QStringLiteral("in"));
    prefs.setValue(QStringLiteral("centerToGutter"), QStringLiteral("true"));
    c = Centring::Choices::fromPreferences();
    EXPECT_TRUE(c.toGutter);
    EXPECT_EQ(c.gutterTrimValue, 0);
    EXPECT_FALSE(c.gutterInMillimetres);
}

TEST_F(PrefsFixture, ShiftOfTheOpenAlbumFollowsThePreferencesAsTheyAreNow)
{
    EXPECT_EQ(ModuleImage::getCenterOffset(1000, kAlbum), 0);
    prefs.setValue(QStringLiteral("centerToTrim"), QStringLiteral("true"));
    EXPECT_EQ(ModuleImage::getCenterOffset(1000, kAlbum), 18);
    EXPECT_EQ(ModuleImage::getCenterOffset(1000, std::nullopt), 0);
    EXPECT_EQ(ModuleImage::getCenterOffsetText(3001, kAlbum), 18);
    prefs.setValue(QStringLiteral("centerToGutter"), QStringLiteral("true"));
    prefs.setValue(QStringLiteral("gutterTrimValue"), QStringLiteral("0.25"));
    EXPECT_EQ(ModuleImage::getCenterOffset(1000, kAlbum), 18 - 37.5);
    EXPECT_EQ(ModuleImage::getCenterOffsetText(1000, kAlbum), 18);
}
