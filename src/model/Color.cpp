#include "model/Color.h"

QColor Color::toQColor() const
{
    return QColor(red, green, blue, 255 - alpha);
}

Color Color::fromQColor(const QColor& c)
{
    return Color{c.red(), c.green(), c.blue(), 255 - c.alpha()};
}
