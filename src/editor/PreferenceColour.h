#pragma once
// Reads a colour kept in the preferences. Accepted forms:
// - "&hTTRRGGBB", "&cTTRRGGBB" or eight bare hex digits (not all of them
//   decimal digits, which read as a whole number): a transparency
//   byte (0 opaque, 255 fully transparent) before red, green and blue;
// - "#RRGGBB" (opaque) and "#AARRGGBB" (an opacity byte, 255 opaque), the
//   forms a QColor is stored in;
// - a whole number: the same 32-bit value as the first form.
// Anything else gives no colour.
#include "model/Color.h"

#include <QString>
#include <optional>

std::optional<Color> colourFromPreference(const QString& text);
