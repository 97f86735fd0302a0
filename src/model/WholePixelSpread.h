#pragma once
// Sharing a whole-pixel difference among n sizes.
//
// When n sizes, each rounded to whole pixels, must add up to a whole target,
// the difference D = target - (sum of the rounded sizes) is shared out so that
// every size gets the whole quotient q = D / n (cut toward zero) and the last
// |r| sizes (r = D mod n, with the sign of D) get one pixel more or less.
// Column widths, row widths and stack heights all use this one rule.
#include <cstdint>

class WholePixelSpread {
public:
    WholePixelSpread(std::int64_t difference, std::int64_t count);

    // The whole pixels to add to size number `index` (0-based) of `count`.
    std::int64_t shareFor(std::int64_t index) const;

    std::int64_t quotient() const { return m_quotient; }
    std::int64_t remainder() const { return m_remainder; }

private:
    std::int64_t m_count;
    std::int64_t m_quotient;
    std::int64_t m_remainder;
};
