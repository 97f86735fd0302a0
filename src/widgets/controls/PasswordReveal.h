#pragma once
// The eye at the end of a password field: the typed characters stay hidden
// until it is pressed, and a second press hides them again. The field's
// text is never touched.
class QAction;
class QLineEdit;

namespace PasswordReveal {

// Hides what the field holds and gives it the eye (once); `false` shows the
// text plainly and takes the eye away.
void setHidden(QLineEdit* field, bool hidden);
// The field's eye, or null.
QAction* eye(const QLineEdit* field);

} // namespace PasswordReveal
