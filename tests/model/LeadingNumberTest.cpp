// Reading the number a text begins with (positions, counts, preference values).
#include "model/LeadingNumber.h"

#include <QString>
#include <gtest/gtest.h>

TEST(LeadingNumber, ReadsTheNumberATextBeginsWith)
{
    const std::pair<const char*, double> cases[] = {
        {"12.5,80", 12.5}, {"7px", 7},  {" 3", 3},      {"-2x", -2}, {"+4", 4},  {"1e3x", 1000},
        {"2e", 2},         {"1.", 1},   {".5", 0.5},    {"e5", 0},   {"", 0},    {"abc", 0},
        {"-", 0},          {"0.25in", 0.25},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromLatin1(text)), expected) << text;
    EXPECT_EQ(leadingInteger(u"-2.9|"), -2);
    EXPECT_EQ(leadingInteger(u"12|3"), 12);
    EXPECT_EQ(leadingInteger(u"|3"), 0);
}
