#include "widgets/WidgetEnvironment.h"

#include <cmath>

namespace {
double ownRetina = 1.0;
}

WidgetEnvironment& widgetEnvironment()
{
    static WidgetEnvironment environment{WidgetTheme{}, &ownRetina, nullptr};
    return environment;
}

void setWidgetRetina(double retina)
{
    *widgetEnvironment().retina = retina;
}

int widgetDensity()
{
    return std::lround(widgetRetina()) == 2 ? 2 : 1;
}

QFont themeFont(int size, bool bold)
{
    QFont font(widgetTheme().FontStyle);
    font.setPixelSize(size > 0 ? size : 1);
    font.setBold(bold);
    return font;
}
