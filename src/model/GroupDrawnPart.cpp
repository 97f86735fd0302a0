#include "model/GroupDrawnPart.h"

namespace {
thread_local std::optional<QRect> t_part;
} // namespace

std::optional<QRect> GroupDrawnPart::current()
{
    return t_part;
}

bool GroupDrawnPart::draws(const QRect& frame)
{
    if (!t_part)
        return true;
    constexpr int leeway = 2;
    return frame.adjusted(-leeway, -leeway, leeway, leeway).intersects(*t_part);
}

GroupDrawnPart::Scope::Scope(std::optional<QRect> part) : m_previous(t_part)
{
    t_part = part;
}

GroupDrawnPart::Scope::~Scope()
{
    t_part = m_previous;
}
