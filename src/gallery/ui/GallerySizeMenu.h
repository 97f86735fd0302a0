#pragma once
// The picture-size menu of both upload panels: made on first use with its
// three sizes, the window's size ticked ("Medium (2048)" when it is none of
// them), popped up at the pointer; a pick becomes the window's size and
// moves the tick. Nothing picked changes nothing.
#include <QString>

class ZeelMenu;

namespace GallerySizeMenu {
// True when a size was picked (then written to size).
bool choose(ZeelMenu& menu, QString& size);
} // namespace GallerySizeMenu
