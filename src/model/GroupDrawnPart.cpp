#include "model/GroupDrawnPart.h"

namespace {
thread_local std::optional<QRect> t_part;
thread_local GroupDrawnPart::Scope* t_scope = nullptr;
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

void GroupDrawnPart::tellDrawn(const Drawn& drawn)
{
    if (t_scope && t_part)
        t_scope->m_drawn = drawn;
}

std::optional<GroupDrawnPart::Drawn> GroupDrawnPart::lastDrawn()
{
    return t_scope ? t_scope->drawn() : std::nullopt;
}

GroupDrawnPart::Scope::Scope(std::optional<QRect> part) : m_previous(t_part), m_outer(t_scope)
{
    t_part = part;
    t_scope = this;
}

GroupDrawnPart::Scope::~Scope()
{
    t_part = m_previous;
    t_scope = m_outer;
}
