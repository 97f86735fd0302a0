#pragma once
// One attached display as the display chooser knows it: its rectangle on the
// desktop (points, the coordinates windows are placed in; negative left or
// top for a display left of or above the first one), its place in the
// system's list, and where the chooser drew it (pixels of its picture).
#include <QtGlobal>
#include <memory>

struct ZSScreen {
    qint64 height = 0;
    qint64 left = 0;
    qint64 originalIndex = 0;
    qint64 runTimeHeight = 0;
    qint64 runTimeLeft = 0;
    qint64 runTimeTop = 0;
    qint64 runTimeWidth = 0;
    qint64 top = 0;
    qint64 width = 0;
};

// The chooser's list holds the records; a selection hands over the very one.
using ZSScreenRef = std::shared_ptr<ZSScreen>;
