#include "model/SameAlbum.h"

#include "model/FolvaneProject.h"

#include <atomic>

SameAlbum::SameAlbum(const FolvaneProject* album)
    : m_number(album ? album->m_runNumber : 0)
{
}

bool SameAlbum::is(const FolvaneProject* now) const
{
    return now && m_number != 0 && now->m_runNumber == m_number;
}

quint64 SameAlbum::numberForANewAlbum()
{
    // 64 bits: a run makes far fewer albums than it would take to wrap.
    static std::atomic<quint64> made{0};
    return made.fetch_add(1, std::memory_order_relaxed) + 1;
}
