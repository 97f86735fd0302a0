#include "widgets/ZSLabelStandard.h"

#include "widgets/WidgetEnvironment.h"

void ZSLabelStandard::applyStyle()
{
    setTextSize(widgetTheme().FontSizeRegular);
    setTextFont(widgetTheme().FontStyle);
    setTextColor(widgetTheme().dayModeTextColor);
    setTransparent(true);
}
