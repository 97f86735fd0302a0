#pragma once
// The program's two output colour profiles, each read whole on first use and
// kept for the program's lifetime, and the rule that picks the working
// profile from the "ColorProfile" preference.
#include <QByteArray>
#include <QString>

namespace ResourceProfiles {
// Debian's icc-profiles-free files.
QString defaultSrgbPath();
QString defaultAdobeRgbPath();

// The profile bytes; empty when the file is missing (no second attempt). A
// read error on an existing file propagates (IOException) on the first call.
QByteArray sRGB();
QByteArray adobeRGB1998();

// True when the preference value names Adobe RGB (1998), ignoring case.
bool isAdobeRgbChoice(const QString& colorProfilePreference);
// The working profile's bytes for a value of "ColorProfile".
QByteArray workingProfile(const QString& colorProfilePreference);
// The file the working profile is read from (for messages).
QString workingProfilePath(const QString& colorProfilePreference);

// Tests point the accessors at other files and forget what was read.
void setPathsForTesting(const QString& srgbPath, const QString& adobeRgbPath);
void resetForTesting();
} // namespace ResourceProfiles
