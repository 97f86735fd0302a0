#pragma once
// The per-spread undo history: every editing action records the spread as it
// now stands under a label; undo and redo move the spread's cursor one state
// back or forward and put that state's design back into the live spread.
// Runs on the GUI thread.
#include "model/UndoHistory.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Spread;

namespace ModuleUndoRedo {

// The label recorded when the editor first shows a spread; the only one that
// leaves the album's saved flag alone.
inline const QString kBeginningState = QStringLiteral("Beginning State");

// Records the spread after an editing action: drops the redo states, appends
// a snapshot (every stored value, crops on their basis, no pictures) and
// moves the cursor to it; marks the spread for syncing and, but for "Beginning State", the album
// as unsaved. Nothing for a null spread.
void AddState(Spread* spread, const QString& label);
// Takes the snapshot of the spread's newest state again from the spread as it
// now stands, when that state is the one shown: an editing action records
// its state once it has made its change, and its own redraw and the rest of
// its gesture may then still lay the design out (crops refitted to their
// frames, a height held in bounds); the state must hold what the action
// left. Nothing after an undo, or for a null spread.
void retakeNewestState(Spread* spread, const UndoRedoStatePtr& state);
// One state back; beeps and changes nothing without an editor, without an
// earlier state, or when the state cannot be restored. A restored state
// marks the album unsaved, as redo does. Memory that runs out on the way,
// the restored design's drawing included, leaves the spread, its cursor and
// the saved flag as they were and is told once.
void undo(Spread* spread);
// One state forward; beeps and changes nothing without a later state or
// when the state cannot be restored; memory that runs out as for undo.
void redo(Spread* spread);
// What loadState does when the editor cannot show the restored design for
// want of memory (its drawing found none, or none for a photo's picture):
// PutBack puts the design shown before back, draws it and throws the
// std::bad_alloc on (an undo); KeepRestored keeps the restored design, its
// drawing telling what it could not draw (a design put back after a failed
// drop).
enum class WhenShort { PutBack, KeepRestored };
// Puts state's design into spread. The restored design is built completely
// (copies, strip pictures, "Medium" pictures) before it replaces the live
// one; false, with spread unchanged, when that fails; memory that runs out
// while it is built leaves the spread unchanged and is thrown on
// (std::bad_alloc).
bool loadState(const UndoRedoStatePtr& state, Spread& spread, WhenShort whenShort = WhenShort::KeepRestored);
// The files of the photos the designs the spread's next Undo and next Redo
// restore hold that its design now does not (a group deleted since, say):
// those the step reads as they are then, each once (any letter case),
// missing photos' left out.
QStringList filesOnlyRecorded(const Spread& spread);
// Every design the spreads' histories hold, each once: what a change made
// to the whole album outside the history (a new album size, a relinked
// photo) changes in them too, so that no step taken back or done again
// after it undoes that change.
QList<std::shared_ptr<Spread>> recordedDesigns(const QList<std::shared_ptr<Spread>>& spreads);

} // namespace ModuleUndoRedo
