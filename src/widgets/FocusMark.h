#pragma once
// The desktop's focus ring, for the few controls whose design leaves their
// focus ring to the desktop (the drawn controls of the widget set, the
// lists and the canvases draw none of their own): while such a control
// holds the focus that the keyboard gave it (Tab, Shift+Tab, a shortcut),
// the desktop style's focus mark is drawn over its edge; a click gives none,
// as on the desktop. The mark is a see-through layer of its own above the
// control (mouse events pass through it), so a control, whatever it paints,
// gets the mark without painting it itself. The window that places the
// control gives it the mark.
class QWidget;

namespace FocusMark {

// Gives `control` the mark. Once per control, where its window places it.
void follow(QWidget* control);

// True while `control` shows the mark.
bool shown(const QWidget* control);

} // namespace FocusMark
