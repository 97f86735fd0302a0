// The arrow keys: the current group, or else the current text box, moved by
// a step of canvas pixels; with the grid shown a group walks to the next
// grid line instead. Every press is one undo state.
#include "editor/ccZeel.h"
#include "editor/commands/EditorKeys.h"
#include "editor/commands/GridWalk.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/TextPicture.h"

#include <cmath>

namespace {

struct Arrow {
    bool horizontal;
    double sign; // -1 towards the left or top edge
    const char* label;
};

Arrow arrowOf(ushort code)
{
    switch (code) {
    case EditorKeys::kLeft:
        return {true, -1, "Nudging left"};
    case EditorKeys::kRight:
        return {true, 1, "Nudging right"};
    case EditorKeys::kUp:
        return {false, -1, "Nudging up"};
    default:
        return {false, 1, "Nudging down"};
    }
}

} // namespace

bool ccZeel::nudge(ushort code, int step)
{
    if (!currentSpread)
        return false;
    Spread& spread = *currentSpread;
    // The spread has not been drawn yet: a canvas pixel measures nothing.
    if (!(spread.spreadRTScale > 0))
        return false;
    const Arrow arrow = arrowOf(code);
    const double distance = arrow.sign * step / spread.spreadRTScale;

    if (!currentZG) {
        if (currentTxtIndex < 0 || currentTxtIndex >= spread.txt.size() || !spread.txt.at(currentTxtIndex))
            return false;
        TextPicture& text = *spread.txt.at(currentTxtIndex);
        qint64& field = arrow.horizontal ? text.left : text.top;
        field = qint64(std::trunc(double(field) + distance));
    } else {
        ZeelGroup& group = *currentZG;
        group.shouldCenterAfterPositioning = false;
        group.shouldCenterToSpreadAfterPositioning = false;
        group.persistMaxPage = false;
        group.persistMaxSpread = false;
        double& position = arrow.horizontal ? group.left : group.top;
        const FolvaneProject* album = openProject();
        GridWalk::Grid walk;
        if (album) {
            walk.extent = arrow.horizontal ? album->Width() : album->Height();
            walk.units = GridWalk::rulerUnits(walk.extent, album->DPI, album->Units == QLatin1String("mm"));
            walk.step = markerStep;
        }
        const double nearEdge = position;
        const double farEdge = arrow.horizontal ? group.Right() : group.Bottom();
        // Hanging over the edge it walks towards, or without a usable grid,
        // the group takes the plain step.
        const bool beyond = arrow.sign < 0 ? nearEdge < 0 : farEdge > walk.extent;
        if (!grid || !album || beyond || !walk.usable()) {
            position += distance;
        } else if (arrow.sign < 0) {
            if (const auto to = GridWalk::backward(walk, nearEdge))
                position = *to;
        } else if (const auto by = GridWalk::forward(walk, farEdge)) {
            position += *by;
        }
    }
    addUndoState(QString::fromLatin1(arrow.label));
    DrawPreview(true, -1);
    refreshSpreadSelector(currentSpread);
    return true;
}
