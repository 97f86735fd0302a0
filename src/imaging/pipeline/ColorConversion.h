#pragma once
// Brings a decoded picture from its embedded ICC profile into sRGB or into
// the working profile (the "ColorProfile" preference). A picture without a
// usable profile, or with a grey one, stays as decoded; one whose profile is
// CMYK goes through the CMYK conversion. Nothing is shown except the one
// message of a failed CMYK transform.
#include <QImage>
#include <QString>

class JpegImporter;

namespace ModuleImage {
// Each returns a null picture for a missing importer or picture, the
// importer's own picture when nothing applies, otherwise a new picture.
QImage convertTosRGB(JpegImporter* importer);
// colorProfile: the value of "ColorProfile" (a snapshot); the overload
// without it reads the preference now.
QImage convertTosRGB(JpegImporter* importer, const QString& colorProfile);
QImage convertToSelectedProfile(JpegImporter* importer);
QImage convertToSelectedProfile(JpegImporter* importer, const QString& colorProfile);
// As convertTosRGB (toSrgb) or convertToSelectedProfile, for a loader that
// replaces the importer's picture with the result: an RGB picture is
// converted in its own pixels and the importer lets go of it.
QImage convertLoadedPicture(JpegImporter& importer, bool toSrgb, const QString& colorProfile);
// Always into the working profile, also when reached from convertTosRGB.
QImage convertCMYKtoSRGB(JpegImporter* importer);
QImage convertCMYKtoSRGB(JpegImporter* importer, const QString& colorProfile);
} // namespace ModuleImage
