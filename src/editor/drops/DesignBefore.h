#pragma once
// A spread's design and undo history as they stood before a drop, put back
// when the drop cannot be finished: memory that runs out on the way ends the
// drop with the album as it was, never half of it changed. The record holds
// the spread's stored values alone (no pictures), as an undo state does; the
// design put back takes the pictures the spread shows, as an undo does.
#include "model/UndoHistory.h"

#include <QList>

class Spread;

class DesignBefore {
public:
    explicit DesignBefore(Spread& spread);
    // Puts the design back, and the undo history as it was: a state the drop
    // recorded goes, and the states it dropped to record its own (the edits
    // undone before it, still to redo) come back. False, the spread left as
    // it is, when that fails too.
    bool putBack(Spread& spread) const noexcept;

private:
    UndoRedoStatePtr m_state;
    QList<UndoRedoStatePtr> m_history;
    qsizetype m_currentState = -1;
};
