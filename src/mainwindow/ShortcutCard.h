#pragma once
// The fixed content of the shortcut window: every control by name, class,
// place, size, text and tab order, in the order the window builds them.
// The keys are those the album editor answers ("enter" is Return, "del"
// Delete and Backspace, "+" also "=", "arrow keys" the four cursor keys).
#include <QList>
#include <QRect>
#include <QString>

namespace ShortcutCard {

enum class Kind { CloseButton, Heading, Light };

struct Control {
    QString name;
    Kind kind;
    QRect geometry;
    QString text;      // empty for the button
    bool multiline;
    int tabIndex;
};

// The 34 controls: the close button, the heading, then the 32 labels.
const QList<Control>& controls();

} // namespace ShortcutCard
