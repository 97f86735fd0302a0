#pragma once
// Finds the controls of a window that the keyboard reaches with Tab but
// that look the same with the focus as without it: a photographer moving
// through a window with Tab must see where the keys go. Each control is
// given the focus as Tab gives it and drawn with the part of its parent
// around it (a container may draw the mark for the field inside it); a
// control whose picture does not change shows no focus.
#include <QString>
#include <QStringList>

class QWidget;

namespace FocusMarkCheck {

// One line per control: "<control> (<class>) shows no keyboard focus".
// Controls named in `exempt` (by object name or class) are not asked.
QStringList faults(QWidget* window, const QStringList& exempt = {});

// The controls of `window` that Tab reaches: shown, enabled, taking the
// focus from Tab, no window of their own.
QList<QWidget*> reachedByTab(QWidget* window);

} // namespace FocusMarkCheck
