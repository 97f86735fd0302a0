// Layout strings: reading rule, built-in tables, defaults, stepping.
#include "model/LayoutStrings.h"

#include "app/Exceptions.h"
#include "model/LayoutCandidates.h"

#include <gtest/gtest.h>

using namespace ModuleImage;

TEST(LayoutStringFormat, CountsFollowTheEngineReadingRule)
{
    struct Case {
        QString layout;
        QList<qint64> counts;
        bool rows;
    };
    const Case cases[] = {
        {"2|", {2, 0}, false},      {"3", {3}, false},       {"2/1", {2, 1}, true},
        {"2|1", {2, 1}, false},     {"1|2|1", {1, 2, 1}, false}, {"3/0", {3, 0}, true},
        {"12|x|3", {12, 0, 3}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutString::counts(c.layout), c.counts) << c.layout.toStdString();
        EXPECT_EQ(LayoutString::isRowString(c.layout), c.rows);
    }
}

TEST(LayoutTables, BuiltTwiceTheTablesHoldExactlyTheirEntriesInOrder)
{
    buildLayoutArrays();
    buildLayoutArrays();
    EXPECT_EQ(layoutOneImage(), QStringList({"1/0"}));
    EXPECT_EQ(layoutTwoImage(), QStringList({"2/0", "2|0"}));
    EXPECT_EQ(layoutThreeImage(), QStringList({"2/1", "1/2", "1|2", "2|1", "3/0", "3|0"}));
    EXPECT_EQ(layoutFourImage(), QStringList({"3|1", "1|3", "3/1", "1/3", "2/2", "2|2", "1|2|1", "1|1|2",
                                              "1/1/2", "1/2/1", "4/0", "4|0"}));
    EXPECT_EQ(layoutFiveImage(),
              QStringList({"4|1", "1|4", "4/1", "1/4", "3|2", "2|3", "2/3", "3/2", "1|2|2", "2|2|1", "2|1|2",
                           "2|1|1|1", "1|2|1|1", "1|1|2|1", "1|1|1|2", "2/1/2", "3|1|1", "1|3|1", "1|1|3",
                           "1/3/1", "5/0", "5|0"}));
}

TEST(LayoutDefaults, DefaultStringForEachCount)
{
    const std::pair<qint64, const char*> cases[] = {
        {1, "1/0"},           {2, "2/0"},          {3, "1|2"},        {4, "1|3"},       {5, "2|1|2"},
        {6, "3|1|2"},         {7, "3|1|3"},        {8, "2|2|2|2"},    {9, "3|3|3"},     {10, "2|2|2|2|2"},
        {11, "5|1|5"},        {12, "3|3|3|3"},     {13, "6|1|6"},     {14, "7|7"},      {15, "3|3|3|3|3"},
        {16, "4|4|4|4"},      {20, "4|4|4|4|4"},   {21, "7|7|7"},     {22, "11|11"},    {24, "6|6|6|6"},
        {30, "6|6|6|6|6"},    {0, "0|0|0|0|0"},    {-1, "-1|1|-1"},
    };
    for (const auto& [count, expected] : cases)
        EXPECT_EQ(getDefaultLayoutString(count, 1.0), QString::fromLatin1(expected)) << count;
    EXPECT_EQ(getDefaultLayoutString(7, 0.7), getDefaultLayoutString(7, 1.0));
}

TEST(LayoutStepping, NextCandidateWrapsAndStartsFromTheCurrentString)
{
    detail::setCandidates({"1|2", "2|1", "3/0"}, QStringLiteral("3/0"));
    EXPECT_EQ(getnextlayout(), QStringLiteral("1|2"));
    EXPECT_EQ(currentImageLayout(), QStringLiteral("1|2"));
    EXPECT_EQ(getnextlayout(), QStringLiteral("2|1"));
    setCurrentImageLayout(QStringLiteral("4|4")); // not a candidate
    EXPECT_EQ(getnextlayout(), QStringLiteral("1|2"));

    detail::setCandidates({"2/0"}, QStringLiteral("2/0"));
    EXPECT_EQ(getnextlayout(), QStringLiteral("2/0"));
    EXPECT_EQ(getnextlayout(), QStringLiteral("2/0"));

    detail::setCandidates({}, QString());
    EXPECT_THROW(getnextlayout(), OutOfBoundsException);
}

TEST(LayoutStepping, AppendingKeepsRepeatsUntilTheNextRebuild)
{
    getImageLayouts(2);
    addnewLayout(QStringLiteral("2|0"));
    EXPECT_EQ(currentImageLayouts(), QStringList({"2/0", "2|0", "2|0"}));
    getImageLayouts(2);
    EXPECT_EQ(currentImageLayouts(), QStringList({"2/0", "2|0"}));
}
