// Numbers from files becoming whole numbers: cut toward zero, held within the
// type's range at any size, and never undefined.
#include "app/WholeNumbers.h"

#include <gtest/gtest.h>
#include <limits>

TEST(WholeNumbers, CutTowardZeroAndHeldWithinTheRange)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        qint64 wide;
        int narrow;
    };
    const Case cases[] = {
        {2.7, 2, 2},
        {-2.7, -2, -2},
        {-0.5, 0, 0},
        {2147483647.9, 2147483647, 2147483647},
        {2147483648.0, 2147483648, std::numeric_limits<int>::max()},
        {-2147483649.0, -2147483649, std::numeric_limits<int>::min()},
        {9223372036854774784.0, 9223372036854774784, std::numeric_limits<int>::max()}, // the last double below 2^63
        {9223372036854775808.0, most, std::numeric_limits<int>::max()},                // 2^63
        {-9223372036854775808.0, least, std::numeric_limits<int>::min()},              // -2^63 fits
        {55555555555555555555.0, most, std::numeric_limits<int>::max()},
        {2e41, most, std::numeric_limits<int>::max()},
        {-1e308, least, std::numeric_limits<int>::min()},
        {inf, most, std::numeric_limits<int>::max()},
        {-inf, least, std::numeric_limits<int>::min()},
        {nan, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(truncatedInteger(c.value), c.wide) << c.value;
        EXPECT_EQ(truncatedInteger<int>(c.value), c.narrow) << c.value;
    }
    EXPECT_EQ(truncatedInteger<quint64>(-3.5), 0u);
    EXPECT_EQ(truncatedInteger<quint64>(1e30), std::numeric_limits<quint64>::max());
}

TEST(WholeNumbers, ExactOnlyForWholeNumbersWithinTheRange)
{
    EXPECT_EQ(exactInteger(42.0), 42);
    EXPECT_EQ(exactInteger(-9223372036854775808.0), std::numeric_limits<qint64>::min());
    EXPECT_EQ(exactInteger(9223372036854774784.0), 9223372036854774784);
    for (double value : {0.5, 9223372036854775808.0, 1e19, -1e300, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(exactInteger(value).has_value()) << value;
}
