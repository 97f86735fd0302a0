#pragma once
// One gate for every drag that comes while a drop is under way (taken in
// and not yet ended, DropLater): from the image strip, from another program
// or the canvas's own pick-up, over any window of the program. It stands in
// front of every window and control, so the drag is refused before anything
// of it is read (its files, its folders, its photos): its source keeps what
// it dragged and is told the drop was not made. A refused drag let go over
// the window (or a drop it still sent) is told once, when no drop is under
// way any more, with why it was not taken; the photographer drags it in
// again, and that drag is a drop of its own. GUI thread.
#include <QString>

namespace DropGate {

// Puts the gate in front of the program's windows (once; DropLater does so
// at its first drop).
void stand();

// The drops under way have all ended (DropLater): what was refused meanwhile
// is told now.
void dropsEnded();

// What the photographer is told of a drag refused while a drop was under way.
QString refusedText();

} // namespace DropGate
