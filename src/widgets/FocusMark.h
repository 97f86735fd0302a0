#pragma once
// The keyboard focus made visible on the program's drawn controls, as the
// desktop's own controls show it: while a control holds the focus that the
// keyboard gave it (Tab, Shift+Tab, a shortcut), the desktop style's focus
// mark is drawn over its edge; a click gives none, as on the desktop. The
// mark is a see-through layer of its own above the control (mouse events
// pass through it), so every control, whatever it paints, gets the same
// mark without painting it itself.
class QWidget;

namespace FocusMark {

// Gives `control` the mark. Once per control, where it is made.
void follow(QWidget* control);

// True while `control` shows the mark.
bool shown(const QWidget* control);

} // namespace FocusMark
