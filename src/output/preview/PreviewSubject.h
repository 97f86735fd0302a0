#pragma once
// What the sharpening preview needs of the album editor it previews: the
// spread on show, the open album's output size and a redraw of the editor's
// canvas when the preview closes. Built from the editor panel; tests build
// one from a spread of their own.
#include "model/Spread.h"

#include <QSize>
#include <functional>

class ccZeel;

struct PreviewSubject {
    // The editor's current spread; null when there is none.
    std::function<SpreadPtr()> currentSpread;
    // The open album's whole spread in output pixels (FolvaneProject Width x
    // Height); empty without an album.
    std::function<QSize()> albumSize;
    // The editor's DrawPreview(true, -1).
    std::function<void()> redrawEditor;

    // The subject of an editor panel (none when it is null or goes away).
    static PreviewSubject ofEditor(ccZeel* editor);
};
