#include "editor/commands/DeleteSelected.h"

#include "model/Spread.h"

namespace DeleteSelected {

bool removeSelected(Spread& spread)
{
    if (spread.ZeelGroups.isEmpty() && spread.txt.isEmpty())
        return false;
    for (qsizetype i = spread.ZeelGroups.size() - 1; i >= 0; --i)
        if (spread.ZeelGroups.at(i) && spread.ZeelGroups.at(i)->selected)
            spread.ZeelGroups.removeAt(i);
    for (qsizetype i = spread.txt.size() - 1; i >= 0; --i)
        if (spread.txt.at(i) && spread.txt.at(i)->selected)
            spread.txt.removeAt(i);
    spread.ResetZGIndexes();
    return true;
}

} // namespace DeleteSelected
