#pragma once
// The state of one canvas gesture (press, drags, release) between its events.
// The editor holds one of these; the press chooses the gesture, the drags
// advance it, and the release records its one undo state and returns the
// fields to idle.
#include <QString>

namespace UndoLabels {
inline const QString kDraggingText = QStringLiteral("Dragging Text");
inline const QString kResizingText = QStringLiteral("Resizing Text");
inline const QString kAdjustCropView = QStringLiteral("Adjust Crop View");
inline const QString kDraggingMargin = QStringLiteral("Dragging Margin");
inline const QString kDraggingItem = QStringLiteral("Dragging item");
inline const QString kAdjustingSizeFromCorner = QStringLiteral("Adjusting size from corner");
inline const QString kAdjustingZoom = QStringLiteral("Adjusting zoom");
inline const QString kBreakoutImage = QStringLiteral("Breakout Image");
} // namespace UndoLabels

// What the release does with the gesture the drags left behind.
enum class ReleaseBranch {
    Band,         // select with the rubber band; no undo state
    MarginOnly,   // an inner-gap drag: its label alone, nothing else
    Move,         // a group move: current group, merge, refit, "Dragging item"
    HandleResize, // a handle resize: "Adjusting size from corner"
    Click,        // click, text gesture, crop gesture or toolbar click
};

struct CanvasGestureState {
    bool inMouseDown = false;
    bool inMouseUp = false;
    qint64 mouseDownX = 0;
    qint64 mouseDownY = 0;
    qint64 lastX = -1;
    qint64 lastY = -1;
    qint64 currentZGbeingRepositioned = -1;
    qint64 currentZGbeingResizedFromCorner = -1;
    qint64 currentZGbeingSlidered = -1;
    qint64 currentTxtIndex = -1;
    double lastCropLeft = 0;
    double lastCropTop = 0;
    QString mouseUpAddState;
    bool forceRedrawOnMouseUP = false;
    qint64 breakoutpoint = -1;

    // True when the drag at X, Y would repeat the last handled position.
    bool samePosition(qint64 X, qint64 Y) const { return X == lastX && Y == lastY; }
    void recordPosition(qint64 X, qint64 Y)
    {
        lastX = X;
        lastY = Y;
    }

    // Which branch the release takes, given whether a rubber band exists.
    // A label the drag left is recorded before the branch runs; only the gap
    // drag stops after its label.
    ReleaseBranch releaseBranch(bool hasBand) const;

    // The release's final redraw is a full one unless a move ended without a
    // refit (the move's own redraws already show it).
    bool fullRedrawAtRelease() const { return !(currentZGbeingRepositioned >= 0 && !forceRedrawOnMouseUP); }

    // The common end of a release: the three group indices and the last
    // position back to none, the release bookkeeping cleared. Runs also when
    // the release stopped on an error, so the next gesture starts clean.
    void resetAfterRelease();

    // No gesture in progress (the band and drag item are the editor's).
    bool isIdle() const;
};
