#include "widgets/ZSLabelLight.h"

#include "widgets/WidgetEnvironment.h"

void ZSLabelLight::applyStyle()
{
    setTextSize(widgetTheme().FontSizeRegular);
    setTextFont(widgetTheme().FontStyle);
    setTextColor(widgetTheme().dayModeTextColorLight);
}
