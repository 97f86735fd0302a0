#pragma once
// Globals.ScreenIndex for a window of the program: the screen that holds
// most of it (see Globals::ScreenIndex), or -1.
#include <QWidget>

namespace Globals {
int ScreenIndex(const QWidget* window);
}
