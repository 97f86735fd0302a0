#include "editor/pointer/GestureState.h"

ReleaseBranch CanvasGestureState::releaseBranch(bool hasBand) const
{
    if (hasBand)
        return ReleaseBranch::Band;
    if (mouseUpAddState.compare(UndoLabels::kDraggingMargin, Qt::CaseInsensitive) == 0)
        return ReleaseBranch::MarginOnly;
    if (currentZGbeingRepositioned != -1)
        return ReleaseBranch::Move;
    if (currentZGbeingResizedFromCorner != -1)
        return ReleaseBranch::HandleResize;
    return ReleaseBranch::Click;
}

void CanvasGestureState::resetAfterRelease()
{
    lastX = -1;
    lastY = -1;
    currentZGbeingRepositioned = -1;
    currentZGbeingResizedFromCorner = -1;
    currentZGbeingSlidered = -1;
    forceRedrawOnMouseUP = false;
    breakoutpoint = -1;
    inMouseUp = false;
}

bool CanvasGestureState::isIdle() const
{
    return currentZGbeingRepositioned == -1 && currentZGbeingResizedFromCorner == -1
        && currentZGbeingSlidered == -1 && lastX == -1 && lastY == -1 && mouseUpAddState.isEmpty();
}
