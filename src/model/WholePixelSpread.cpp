#include "model/WholePixelSpread.h"

#include <cstdlib>

WholePixelSpread::WholePixelSpread(std::int64_t difference, std::int64_t count)
    : m_count(count)
    // C++ integer division cuts toward zero and the remainder takes the
    // sign of the dividend, which is exactly the sharing rule.
    , m_quotient(count > 0 ? difference / count : 0)
    , m_remainder(count > 0 ? difference % count : 0)
{
}

std::int64_t WholePixelSpread::shareFor(std::int64_t index) const
{
    const std::int64_t extra = std::llabs(m_remainder);
    if (extra > 0 && index >= m_count - extra)
        return m_quotient + (m_remainder > 0 ? 1 : -1);
    return m_quotient;
}
