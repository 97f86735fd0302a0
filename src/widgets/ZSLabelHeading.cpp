#include "widgets/ZSLabelHeading.h"

#include "widgets/WidgetEnvironment.h"

void ZSLabelHeading::applyStyle()
{
    setTextFont(widgetTheme().FontStyle);
    setTextSize(widgetTheme().FontSizeLarge);
    setBold(true);
    setTextColor(widgetTheme().dayModeTextColor);
    setTransparent(true);
}
