#pragma once
// Pops a menu up at the pointer and returns the chosen item, or null when the
// menu is dismissed. Every drawn control that shows a menu goes through here,
// so a test can choose an item without a blocking menu loop.
#include <QAction>
#include <QMenu>
#include <functional>

namespace MenuPopUp {
using Chooser = std::function<QAction*(QMenu& menu)>;
QAction* popUp(QMenu& menu);
// A test's chooser, used instead of the real menu; pass {} to clear.
void setTestHook(Chooser chooser);
} // namespace MenuPopUp
