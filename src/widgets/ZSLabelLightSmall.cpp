#include "widgets/ZSLabelLightSmall.h"

#include "widgets/WidgetEnvironment.h"

void ZSLabelLightSmall::applyStyle()
{
    setTextSize(widgetTheme().FontSizeSmall);
    setTextFont(widgetTheme().FontStyle);
    setTextColor(widgetTheme().dayModeTextColorLight);
    setTransparent(true);
}
