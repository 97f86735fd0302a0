#pragma once
// A spread whose number Galvo no longer holds. Two album files linked to one
// Galvo album (the album saved under its name into another folder) sync in
// turn, and each sync's clean-up drops the spreads only the other file has:
// that file still stores their numbers, and Galvo answers "nothing" to the
// update of a number it does not hold, at every sync, so syncing again could
// never help.
//
// A numbered spread answered "nothing" is asked about once: its place alone
// is sent under its number, which a spread Galvo holds takes ("1": Galvo
// holds it and refused its picture, the failure). Refused that too, Galvo
// holds no spread of that number: the number is forgotten and the spread
// sent as a new one, whose number it keeps; "nothing" to that is the
// failure. A spread Galvo holds is never sent as a new one, so none is there
// twice, whatever the clean-up at the end of the sync does.
#include <QtGlobal>

namespace SpreadNumberCheck {

// What the request out for a spread sent.
enum class Sent {
    Picture, // its picture under its own number (below 1: as a new spread)
    Place,   // its place alone under its number (the sync at a save, after a reorder)
    Probe,   // its place alone, asked after "nothing" to its picture
    AsNew,   // its picture as a new spread, its number found not held
};

// What follows the answer "nothing".
enum class Next {
    AskHeld,   // send its place alone (Sent::Probe)
    SendAsNew, // forget its number and send its picture as new (Sent::AsNew)
    Refused,   // Galvo refused the spread: the failure
};

// What follows "nothing" to what was sent for a spread that had `number`
// when it was sent.
Next afterNothing(Sent sent, qint64 number);

} // namespace SpreadNumberCheck
