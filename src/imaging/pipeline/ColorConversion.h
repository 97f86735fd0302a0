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
// True when convertLoadedPicture would run one RGB transform over the
// picture: the same transform can then run later over a frame cut and
// scaled from it (convertFrame), on far fewer pixels.
bool canConvertLater(const JpegImporter& importer, bool toSrgb, const QString& colorProfile);
// A frame drawn from a picture that still holds the colours of
// `sourceProfile`, converted into sRGB (`target` "sRGB", any case) or the
// working profile, as the loader would have converted the picture. Opaque
// frames (RGB32, or premultiplied with full alpha) are converted in their
// own pixels; the frame as it is when no transform applies.
QImage convertFrame(QImage frame, const QByteArray& sourceProfile, const QString& target, const QString& colorProfile);
// Always into the working profile, also when reached from convertTosRGB.
QImage convertCMYKtoSRGB(JpegImporter* importer);
QImage convertCMYKtoSRGB(JpegImporter* importer, const QString& colorProfile);
} // namespace ModuleImage
