#pragma once
// A colour as the model and the files hold it: red, green and blue 0..255 and
// an alpha where 0 is opaque and 255 fully transparent (the inverse of Qt's).
// Convert to QColor only when drawing, through toQColor().
#include <QColor>

struct Color {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0; // 0 opaque … 255 fully transparent

    static Color rgb(int r, int g, int b, int a = 0) { return Color{r, g, b, a}; }
    QColor toQColor() const;
    static Color fromQColor(const QColor& c);

    friend bool operator==(const Color&, const Color&) = default;
};
