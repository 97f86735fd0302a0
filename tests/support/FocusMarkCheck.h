#pragma once
// Checks what the controls of a window show of the keyboard focus that Tab
// gives them, as their design has it. Most controls draw no focus ring: the
// edge of such a control, and the few pixels of its parent around it, look
// the same with the focus as without (a text field's caret and selection lie
// inside its edge). A control named as ringed shows the desktop's focus ring
// at its edge. Each control is given the focus as Tab gives it and drawn
// with the part of its parent around it (a container may draw a ring for the
// field inside it).
#include <QString>
#include <QStringList>

class QWidget;

namespace FocusMarkCheck {

// One line per control that shows the focus otherwise than its design:
// "<control> (<class>) draws a focus ring" for one not named in `ringed`,
// "<control> (<class>) shows no focus ring" for one named there (by object
// name). A control named in `ringed` that Tab does not reach is named too.
// Controls named in `ownLook` keep a focus look of the desktop's own that is
// no ring at their edge (a check box's, around its caption): they are not
// asked.
QStringList faults(QWidget* window, const QStringList& ringed = {}, const QStringList& ownLook = {});

// The controls of `window` that Tab reaches: shown, enabled, taking the
// focus from Tab, no window of their own.
QList<QWidget*> reachedByTab(QWidget* window);

} // namespace FocusMarkCheck
