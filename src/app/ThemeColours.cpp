#include "app/ThemeColours.h"

#include "app/TextHelpers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace Globals {

QColor themeColour(ThemeColour which, bool nightMode)
{
    int grey = 0;
    switch (which) {
    case ThemeColour::ControlBackground: grey = nightMode ? 16 : 255; break;
    case ThemeColour::MainBackGround: grey = nightMode ? 35 : 222; break;
    case ThemeColour::MainSelection: grey = nightMode ? 35 : 250; break;
    case ThemeColour::MainText: grey = nightMode ? 193 : 35; break;
    case ThemeColour::SecondaryBackGround: grey = nightMode ? 51 : 249; break;
    case ThemeColour::SecondarySelection: grey = nightMode ? 35 : 222; break;
    case ThemeColour::SecondaryText: grey = nightMode ? 170 : 85; break;
    }
    return QColor(grey, grey, grey);
}

QString get6digitHexColor(const QColor& colour)
{
    auto pair = [](int channel) {
        return (QStringLiteral("00") + QString::number(channel, 16).toUpper()).right(2);
    };
    return pair(colour.red()) + pair(colour.green()) + pair(colour.blue());
}

QString ColorToString(const QColor& colour)
{
    return QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

QColor StringToColor(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return QColor(0, 0, 0);
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        // Values outside 0..255 are never written by ColorToString; keep them in range.
        const double value = std::trunc(leadingNumber(parts[i]));
        channels[i] = static_cast<int>(std::clamp(value, 0.0, 255.0));
    }
    return QColor(channels[0], channels[1], channels[2]);
}

} // namespace Globals
