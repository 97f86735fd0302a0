#pragma once
// Moving image groups with the pointer: every selected group keeps the offset
// from the pointer it had at the press. Positions are held twice: spread
// pixels on the canvas (runTimeLeft, runTimeTop; the setters round) and album
// pixels in the document (left, top = canvas value / spreadRTScale, unrounded).
#include "editor/preview/GroupHitTests.h"
#include "model/ZeelGroup.h"

#include <QList>

namespace GroupMove {

using GroupList = QList<ZeelGroupPtr>;

// The group's canvas rectangle contains X, Y, all four edges included.
using EditorPreview::withinMyBoundsSimple;

// The press offsets of a group: pointer minus its canvas top-left.
void setDragOffsets(ZeelGroup& group, qint64 X, qint64 Y);

// Puts one group under the pointer by its own drag offsets.
void placeByPointer(ZeelGroup& group, qint64 X, qint64 Y, double scale);

// The move with the pointer on the dragged group (index dragged): it becomes
// selected, its keep flags (centre and fill requests) are cleared, and it
// and every other selected group follow the pointer. Unselected groups stay.
void moveWithPointer(GroupList& groups, qint64 dragged, qint64 X, qint64 Y, double scale);

// The move with the pointer off the dragged group: the selection follows
// without snapping; only the centre requests of the dragged group go.
void followWithoutSnap(GroupList& groups, qint64 dragged, qint64 X, qint64 Y, double scale);

// Marks as drop target the lowest-index group other than dragged whose
// rectangle holds the pointer and clears every other mark; true when one was
// marked.
bool markDropTarget(GroupList& groups, qint64 dragged, qint64 X, qint64 Y);

// Shift every selected group by delta album pixels, unrounded.
void adjustSelectedZGsLeft(GroupList& groups, double delta);
void adjustSelectedZGsTop(GroupList& groups, double delta);

// The press on a group that keeps the selection: every other selected group
// records its own offset from the pointer so that the move carries it.
void carrySelection(GroupList& groups, const ZeelGroup& pressed, qint64 X, qint64 Y);

// The exclusive press: every other group loses hover and selection.
void pressExclusive(GroupList& groups, const ZeelGroup& pressed);

} // namespace GroupMove
