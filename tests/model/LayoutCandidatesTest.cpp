// Candidate layouts by image count, with the user's own strings.
#include "model/LayoutCandidates.h"

#include "app/AppContext.h"
#include "model/LayoutStrings.h"
#include "prefs/Preferences.h"
#include "prefs/WorkerSettings.h"
#include "support/GuiThreadReads.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

using namespace ModuleImage;

namespace {
qint64 sumOf(const QString& layout)
{
    qint64 sum = 0;
    for (qint64 c : LayoutString::counts(layout))
        sum += c;
    return sum;
}
} // namespace

TEST(LayoutCandidates, CountsOfCandidatesForOneToSixteenImages)
{
    const int expected[] = {1, 2, 6, 12, 22, 24, 17, 28, 27, 26, 28, 42, 6, 16, 8, 8};
    for (int n = 1; n <= 16; ++n) {
        const QString first = getImageLayouts(n);
        const QStringList list = currentImageLayouts();
        EXPECT_EQ(list.size(), expected[n - 1]) << n;
        EXPECT_EQ(first, list.first());
        EXPECT_EQ(currentImageLayout(), first);
        QStringList sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(list, sorted) << n;
        EXPECT_EQ(QStringList(list).removeDuplicates(), 0) << n;
        for (const QString& layout : list)
            EXPECT_EQ(sumOf(layout), n) << layout.toStdString();
    }
}

TEST(LayoutCandidates, ThreeImagesAreSortedByCharacterCode)
{
    EXPECT_EQ(getImageLayouts(3), QStringLiteral("1/2"));
    EXPECT_EQ(currentImageLayouts(), QStringList({"1/2", "1|2", "2/1", "2|1", "3/0", "3|0"}));
    EXPECT_EQ(getImageLayouts(1), QStringLiteral("1/0"));
}

TEST(LayoutCandidates, SevenImagesHoldTheRepeatedStringOnce)
{
    getImageLayouts(7);
    EXPECT_EQ(currentImageLayouts().count(QStringLiteral("2|1|2|2")), 1);
}

TEST(LayoutCandidates, GeneratedListsForCountsWithoutATable)
{
    getImageLayouts(13);
    EXPECT_EQ(currentImageLayouts(),
              QStringList({"2|3|2|3|3", "2|3|3|2|3", "3|2|3|2|3", "3|5|5", "5|3|5", "5|5|3"}));
    getImageLayouts(14);
    EXPECT_EQ(currentImageLayouts(),
              QStringList({"2|2|2|2|2|2|2", "2|3|2|3|4", "2|3|3|3|3", "2|3|4|2|3", "2|4|4|4", "2|6|6",
                           "3|3|2|3|3", "3|3|3|3|2", "4|2|3|2|3", "4|2|4|4", "4|4|4|2", "4|5|5", "5|4|5",
                           "5|5|4", "6|2|6", "6|6|2"}));
    getImageLayouts(15);
    EXPECT_EQ(currentImageLayouts(), QStringList({"3|3|3|3|3", "3|4|4|4", "3|6|6", "4|3|4|4", "4|4|4|3",
                                                  "5|5|5", "6|3|6", "6|6|3"}));
    getImageLayouts(16);
    EXPECT_EQ(currentImageLayouts(),
              QStringList({"1|2|3|2|3|2|3", "2|2|2|2|2|2|2|2", "2|3|2|1|3|2|3", "2|3|2|3|2|3|1", "4|4|4|4",
                           "4|6|6", "6|4|6", "6|6|4"}));
    // Defaults need not be candidates.
    getImageLayouts(11);
    EXPECT_FALSE(currentImageLayouts().contains(QStringLiteral("5|1|5")));
    getImageLayouts(14);
    EXPECT_FALSE(currentImageLayouts().contains(QStringLiteral("7|7")));
}

// Six to a column at most, every generated string of many photos is far
// wider than tall, and the candidate list holds those alone (at most 16, no
// column above six). Apart from it, grids of columns even to one photo, with
// up to twice the square root of the count in a column, come near the shape
// of any page or spread; the designs grid shows them after the candidates
// only for a group that was given one.
TEST(LayoutCandidates, ManyPhotosGetTheGeneratedStringsAndGridsComeNearAnyShapeBesideThem)
{
    for (const qint64 n : {37, 50, 400, 1296, 5000}) {
        SCOPED_TRACE(n);
        getImageLayouts(n);
        const QStringList candidates = currentImageLayouts();
        EXPECT_LE(candidates.size(), 16);
        for (const QString& layout : candidates) {
            EXPECT_EQ(sumOf(layout), n) << layout.left(40).toStdString();
            const QList<qint64> columns = LayoutString::counts(layout);
            EXPECT_LE(*std::max_element(columns.cbegin(), columns.cend()), 6) << layout.left(40).toStdString();
        }
        const QStringList grids = gridLayouts(n);
        ASSERT_FALSE(grids.isEmpty());
        qint64 lowest = n; // the fewest photos in a grid's fullest column
        qint64 tallest = 0;
        for (const QString& layout : grids) {
            EXPECT_EQ(sumOf(layout), n) << layout.left(40).toStdString();
            EXPECT_FALSE(candidates.contains(layout)) << layout.left(40).toStdString();
            EXPECT_NE(layout, getDefaultLayoutString(n)) << "offered in its place";
            const QList<qint64> columns = LayoutString::counts(layout);
            const qint64 fullest = *std::max_element(columns.cbegin(), columns.cend());
            lowest = std::min(lowest, fullest);
            tallest = std::max(tallest, fullest);
            EXPECT_LE(fullest - *std::min_element(columns.cbegin(), columns.cend()), 1)
                << layout.left(40).toStdString();
        }
        const double root = std::sqrt(double(n));
        if (n >= 400) // (fewer photos have no grid lower than seven to a column)
            EXPECT_LE(double(lowest), root / 1.4);
        EXPECT_GE(double(tallest), root * 1.4);

        // Offered beside the candidates for a group holding a grid, after
        // them; for any other layout the list stays as built.
        offerGridsBeside(n, candidates.first());
        EXPECT_EQ(currentImageLayouts(), candidates);
        offerGridsBeside(n, grids.last());
        EXPECT_EQ(currentImageLayouts(), candidates + grids);
    }
}

TEST(LayoutCandidates, AutoLayoutsInsertTheExtraColumnAfterBeforeAndInTheMiddle)
{
    EXPECT_EQ(getAutoLayouts({5, 5}, 3), QStringList({"5|5|3", "3|5|5", "5|3|5"}));
    EXPECT_EQ(getAutoLayouts({4}, 2), QStringList({"4|2", "2|4", "2|4"}));
    EXPECT_EQ(getAutoLayouts({1, 2, 3}, 9), QStringList({"1|2|3|9", "9|1|2|3", "1|9|2|3"}));
    EXPECT_EQ(getAutoLayouts({1, 2, 3, 4}, 9), QStringList({"1|2|3|4|9", "9|1|2|3|4", "1|2|9|3|4"}));
    EXPECT_EQ(getAutoLayouts({1, 2, 3, 4, 5, 6}, 9).at(2), QStringLiteral("1|2|3|9|4|5|6"));
}

TEST(LayoutCandidates, SameCountTwiceGivesTheSameList)
{
    getImageLayouts(9);
    const QStringList first = currentImageLayouts();
    getImageLayouts(9);
    EXPECT_EQ(currentImageLayouts(), first);
}

class UserLayouts : public ::testing::Test {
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

TEST_F(UserLayouts, StoredStringsForTheCountJoinTheCandidatesOnce)
{
    prefs.setValue(QStringLiteral("extralayout1"), QStringLiteral("2|1"));   // already built in
    prefs.setValue(QStringLiteral("extralayout2"), QStringLiteral("1|1|1")); // new for three
    prefs.setValue(QStringLiteral("extralayout3"), QStringLiteral("4|1"));   // five images
    prefs.setValue(QStringLiteral("extralayout40"), QStringLiteral("1/1/1"));
    getImageLayouts(3);
    EXPECT_EQ(currentImageLayouts(),
              QStringList({"1/1/1", "1/2", "1|1|1", "1|2", "2/1", "2|1", "3/0", "3|0"}));
    EXPECT_EQ(currentImageLayout(), QStringLiteral("1/1/1"));

    getImageLayouts(20);
    EXPECT_FALSE(currentImageLayouts().contains(QStringLiteral("1|1|1")));

    prefs.setValue(QStringLiteral("extralayout5"), QStringLiteral("1/0|2"));
    getImageLayouts(1);
    EXPECT_EQ(currentImageLayouts(), QStringList({"1/0"}));
}

// An album being read works its designs out on a worker: the user's codes
// come from the settings handed to it, never from the store the GUI thread
// owns (which may change, or go as the program ends, meanwhile).
TEST_F(UserLayouts, AWorkerTakesTheUsersCodesFromTheSettingsItWasHanded)
{
    failReadsOffTheGuiThread();
    prefs.setValue(QStringLiteral("extralayout1"), QStringLiteral("1|1|1"));
    const PreferenceValues handed = WorkerSettings::now();
    prefs.setValue(QStringLiteral("extralayout1"), QString());
    QStringList onTheWorker;
    std::thread([&] {
        const WorkerSettings::StandIn settings(handed);
        getImageLayouts(3);
        onTheWorker = currentImageLayouts();
    }).join();
    EXPECT_TRUE(onTheWorker.contains(QStringLiteral("1|1|1")));
    getImageLayouts(3);
    EXPECT_FALSE(currentImageLayouts().contains(QStringLiteral("1|1|1")));
}
