#include "model/GroupDrawnPart.h"

#include <algorithm>

namespace {
thread_local GroupDrawnPart::Scope* t_scope = nullptr;
} // namespace

std::optional<QRect> GroupDrawnPart::current()
{
    return t_scope ? t_scope->m_part : std::nullopt;
}

bool GroupDrawnPart::draws(QPoint at, QSize size)
{
    const std::optional<QRect> drawn = current();
    if (!drawn)
        return true;
    constexpr qint64 leeway = 2;
    const QRect& part = *drawn;
    const qint64 left = qint64(at.x()) - leeway;
    const qint64 top = qint64(at.y()) - leeway;
    const qint64 right = qint64(at.x()) + std::max(0, size.width()) + leeway;
    const qint64 bottom = qint64(at.y()) + std::max(0, size.height()) + leeway;
    return left < qint64(part.x()) + part.width() && right > part.x() && top < qint64(part.y()) + part.height()
           && bottom > part.y();
}

void GroupDrawnPart::tellDrawn(const Drawn& drawn)
{
    if (t_scope && t_scope->m_part)
        t_scope->m_drawn = drawn;
}

std::optional<GroupDrawnPart::Drawn> GroupDrawnPart::lastDrawn()
{
    return t_scope ? t_scope->drawn() : std::nullopt;
}

GroupDrawnPart::Scope::Scope(std::optional<QRect> part) : m_part(part), m_outer(t_scope)
{
    t_scope = this;
}

GroupDrawnPart::Scope::~Scope()
{
    t_scope = m_outer;
}
