#include "editor/PreferenceColour.h"

#include <algorithm>

namespace {

std::optional<Color> fromTransparencyValue(quint64 value)
{
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return Color{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                 static_cast<int>(value & 0xFF), static_cast<int>((value >> 24) & 0xFF)};
}

} // namespace

std::optional<Color> colourFromPreference(const QString& stored)
{
    const QString text = stored.trimmed();
    bool ok = false;
    if (text.startsWith(QLatin1Char('#'))) {
        const QString hex = text.mid(1);
        const quint64 value = hex.toULongLong(&ok, 16);
        if (!ok)
            return std::nullopt;
        if (hex.size() == 6)
            return Color{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                         static_cast<int>(value & 0xFF), 0};
        if (hex.size() == 8)
            return Color{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                         static_cast<int>(value & 0xFF), 255 - static_cast<int>((value >> 24) & 0xFF)};
        return std::nullopt;
    }
    if (text.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("&c"), Qt::CaseInsensitive)) {
        const quint64 value = text.mid(2).toULongLong(&ok, 16);
        return ok ? fromTransparencyValue(value) : std::nullopt;
    }
    const bool allDigits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    if (text.size() == 8 && !allDigits) {
        const quint64 value = text.toULongLong(&ok, 16);
        if (ok)
            return fromTransparencyValue(value);
    }
    const qint64 number = text.toLongLong(&ok, 10);
    if (ok && number >= 0)
        return fromTransparencyValue(static_cast<quint64>(number));
    return std::nullopt;
}
