#include "app/Dates.h"

#include <gtest/gtest.h>

using namespace Globals;

TEST(DatesTest, DayAndMonthNames)
{
    EXPECT_EQ(convertIntToDayStr(1), "Sun");
    EXPECT_EQ(convertIntToDayStr(7), "Sat");
    EXPECT_EQ(convertIntToDayStr(0), "");
    EXPECT_EQ(convertIntToDayStr(8), "");
    EXPECT_EQ(convertIntToMonthStr(12), "Dec");
    EXPECT_EQ(convertIntToMonthStr(0), "");
    EXPECT_EQ(convertIntToMonthStr(13), "");
    EXPECT_EQ(toggleMonth("jan"), "1");
    EXPECT_EQ(toggleMonth("DEC"), "12");
    EXPECT_EQ(toggleMonth(12), "Dec");
    EXPECT_EQ(toggleMonth(13), "");
    EXPECT_EQ(toggleMonth("Smarch"), "");
}

TEST(DatesTest, SqlFormIsReadAsUtcAndShownAtTheStartUpOffset)
{
    const auto date = convertStrToDate("  2024-07-01 18:30:00 ", false, 2 * 3600);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->offsetFromUtc(), 7200);
    EXPECT_EQ(date->date(), QDate(2024, 7, 1));
    EXPECT_EQ(date->time(), QTime(20, 30, 0));
    EXPECT_FALSE(convertStrToDate("tomorrow", false, 0).has_value());
    EXPECT_FALSE(convertStrToDate("2024-07-01 25:00:00", false, 0).has_value());
    EXPECT_EQ(convertStrToDate("2024-07-01", false, -3600)->time(), QTime(23, 0)); // a date alone is midnight UTC
    EXPECT_FALSE(convertStrToDate("", false, 0).has_value());
    EXPECT_FALSE(convertStrToDate("", true, 0).has_value());
}

TEST(DatesTest, CommaFormGivesLocalMidnightAndRejectsOtherShapes)
{
    for (const char* text : {"Tue Mar 5, 2024 EST", "Tue Mar 5, 2024 XYZW"}) {
        const auto date = convertStrToDate(text, true, 0);
        ASSERT_TRUE(date.has_value()) << text;
        EXPECT_EQ(date->date(), QDate(2024, 3, 5));
        EXPECT_EQ(date->time(), QTime(0, 0));
        EXPECT_EQ(date->timeSpec(), Qt::LocalTime);
    }
    EXPECT_EQ(convertStrToDate("Wed Jan 15, 2025 GMT", true, 0)->date(), QDate(2025, 1, 15));
    for (const char* bad : {"Tue Mar  5, 2024 EST", "Tue, Mar 5, 2024 EST", "Mar 5, 2024 EST", "15 Jan 2025 GMT", "EST", "Tue Foo 5, 2024 EST"})
        EXPECT_FALSE(convertStrToDate(bad, true, 0).has_value()) << bad;
}
