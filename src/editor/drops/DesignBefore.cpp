#include "editor/drops/DesignBefore.h"

#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"

#include <algorithm>
#include <new>

DesignBefore::DesignBefore(Spread& spread)
    : m_state(std::make_shared<UndoRedoState>())
    , m_currentState(spread.CurrentStateIndex)
{
    m_state->spreadState = Spread::create(&spread);
    // The states themselves are kept (shared, not copied): recording the
    // drop's own state drops those after the one shown.
    m_history.reserve(spread.History.size());
    for (qsizetype i = 0; i < spread.History.size(); ++i)
        m_history.append(spread.History.at(i));
}

bool DesignBefore::putBack(Spread& spread) const noexcept
{
    try {
        if (!ModuleUndoRedo::loadState(m_state, spread))
            return false;
        // The drop recorded at most one state, after the ones it found up
        // to the one shown: the list is put back from there.
        const qsizetype kept = std::clamp<qsizetype>(m_currentState + 1, 0, m_history.size());
        spread.History.truncate(kept);
        for (qsizetype i = kept; i < m_history.size(); ++i)
            spread.History.append(m_history.at(i));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (...) {
        return false;
    }
    spread.CurrentStateIndex = m_currentState;
    return true;
}
