#include "editor/drops/DesignBefore.h"

#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"

#include <new>

DesignBefore::DesignBefore(Spread& spread)
    : m_state(std::make_shared<UndoRedoState>())
    , m_historySize(spread.History.size())
    , m_currentState(spread.CurrentStateIndex)
{
    m_state->spreadState = Spread::create(&spread);
}

bool DesignBefore::putBack(Spread& spread) const noexcept
{
    try {
        if (!ModuleUndoRedo::loadState(m_state, spread))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (...) {
        return false;
    }
    if (spread.History.size() > m_historySize)
        spread.History.truncate(m_historySize);
    spread.CurrentStateIndex = m_currentState;
    return true;
}
