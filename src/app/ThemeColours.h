#pragma once
// The fixed grey palette of the user interface and the two text forms of a
// colour: six hexadecimal digits for HTML, and "r,g,b" as project files
// store it.
#include <QColor>
#include <QString>

namespace Globals {

enum class ThemeColour {
    ControlBackground,
    MainBackGround,
    MainSelection,
    MainText,
    SecondaryBackGround,
    SecondarySelection,
    SecondaryText,
};

// The palette colour for the day (nightMode false) or night appearance.
QColor themeColour(ThemeColour which, bool nightMode);

// "0094AE": red, green, blue as two upper-case hex digits each; alpha ignored.
QString get6digitHexColor(const QColor& colour);

// "0,148,174": red, green, blue in decimal, alpha not written.
QString ColorToString(const QColor& colour);

// The opaque colour of an "r,g,b" text; anything other than three parts gives
// black, a part that is not a number gives 0, fractions are cut off.
QColor StringToColor(const QString& text);

} // namespace Globals
