// Random identifiers: length, alphabet and the share of digits and letters.
#include "model/RandomString.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {
bool isIdCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
}
} // namespace

TEST(RandomString, LengthIsTheCountAndAtLeastOne)
{
    for (qint64 count : {-5, 0, 1, 50}) {
        const QString id = moduleTwitPic::RandomString(count);
        EXPECT_EQ(id.size(), count < 1 ? 1 : count);
        for (QChar c : id)
            EXPECT_TRUE(isIdCharacter(c)) << int(c.unicode());
    }
}

TEST(RandomString, DigitsAndLettersAppearInTheirShares)
{
    QRandomGenerator generator(12345); // fixed seed: the shares are exact for this draw
    const QString text = moduleTwitPic::RandomString(150000, generator);
    QMap<QChar, int> seen;
    int digits = 0;
    for (QChar c : text) {
        ASSERT_TRUE(isIdCharacter(c));
        ++seen[c];
        if (c.isDigit())
            ++digits;
    }
    EXPECT_EQ(seen.size(), 36);
    EXPECT_NEAR(double(digits) / text.size(), 22.0 / 75.0, 0.01);
    // Every digit and every letter about equally likely within its kind.
    EXPECT_NEAR(seen[QLatin1Char('0')] / double(digits), 0.1, 0.01);
    EXPECT_NEAR(seen[QLatin1Char('q')] / double(text.size() - digits), 1.0 / 26.0, 0.005);
}

TEST(RandomString, TwoIdsDiffer)
{
    EXPECT_NE(moduleTwitPic::RandomString(50), moduleTwitPic::RandomString(50));
}
