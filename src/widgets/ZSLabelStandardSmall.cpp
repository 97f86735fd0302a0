#include "widgets/ZSLabelStandardSmall.h"

#include "widgets/WidgetEnvironment.h"

void ZSLabelStandardSmall::applyStyle()
{
    setTextSize(widgetTheme().FontSizeSmall);
    setTextFont(widgetTheme().FontStyle);
    setTextColor(widgetTheme().dayModeTextColor);
    setTransparent(true);
}
