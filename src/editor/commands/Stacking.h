#pragma once
// Moving one item of a spread within its own list (the groups, or the text
// boxes among themselves): to the back, one step back, one step forward or
// to the front. The array order is the drawing order, element 0 at the back.
#include <QList>

namespace Stacking {

enum class Move { Back, Backward, Forward, Front };

enum class Outcome {
    Moved,   // the item was taken out and put at its new place
    AtLimit, // one step past either end: nothing changed (the caller beeps)
    Nothing  // the index names no element: nothing changed, no signal
};

template <class T>
Outcome move(QList<T>& items, qsizetype i, Move how)
{
    if (i < 0 || i >= items.size())
        return Outcome::Nothing;
    if ((how == Move::Backward && i == 0) || (how == Move::Forward && i == items.size() - 1))
        return Outcome::AtLimit;
    const T item = items.takeAt(i);
    switch (how) {
    case Move::Back:
        items.insert(0, item);
        break;
    case Move::Backward:
        items.insert(i - 1, item);
        break;
    case Move::Forward:
        items.insert(i + 1, item);
        break;
    case Move::Front:
        items.append(item);
        break;
    }
    return Outcome::Moved;
}

} // namespace Stacking
