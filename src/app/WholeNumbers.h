#pragma once
// Where a number read from outside (a project file, the preferences, the
// supplier catalogue, a reply) becomes a whole number. Converting a double
// beyond an integer type's range is undefined, and such a file can hold any
// digits ("55555555555555555555", "2e41"), so every such conversion goes
// through these.
#include <QtGlobal>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

// The value cut toward zero to a whole number of type Int, held within Int's
// range: beyond it the nearest end, not a number 0.
template <std::integral Int = qint64>
Int truncatedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    // Both bounds are powers of two (or 0), so exact as doubles: the lowest
    // value of Int, and the first one above its highest.
    constexpr double lowest = double(std::numeric_limits<Int>::min());
    constexpr double beyond = 2.0 * double(Int(1) << (std::numeric_limits<Int>::digits - 1));
    if (value >= beyond)
        return std::numeric_limits<Int>::max();
    if (value <= lowest)
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

// The whole number the value is exactly, when a qint64 holds it; nothing
// for a fraction, an infinity, not a number or a value beyond the range.
inline std::optional<qint64> exactInteger(double value)
{
    if (!std::isfinite(value) || value != std::trunc(value) || value >= 9223372036854775808.0
        || value < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(value);
}
