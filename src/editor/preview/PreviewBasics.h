#pragma once
// Shared helpers of the editor canvas's drawing and hit tests: whole-pixel
// conversions, the fixed colours and the named pictures the overlays use.
//
// Units: "picture pixels" are pixels of the editor's preview picture (they
// include the display scale factor R); "canvas points" are picture pixels / R.
#include <QColor>
#include <QImage>
#include <QString>
#include <cmath>

namespace EditorPreview {

// A coordinate handed to a drawing call: the fraction is cut toward zero.
inline int cut(double value) { return static_cast<int>(std::trunc(value)); }
// Rounded to the nearest whole number, halves away from zero.
inline int roundAway(double value) { return static_cast<int>(std::lround(value)); }

// The highlight colour (0, 148, 174 at 40 %): gap bands and margin guides.
QColor highlightBlue();
// The program's brand colour (0, 148, 174), opaque.
QColor brandColour();

// A named picture of the application's resources, loaded once; null when
// there is no such picture.
QImage namedPicture(const QString& name);

// Picture-pixel position of a canvas point, given the spread picture's place
// on the canvas (points) and R: (point - place) x R, cut toward zero.
inline int toPicturePixels(double canvasPoint, double spreadPlace, double retina)
{
    return cut((canvasPoint - spreadPlace) * retina);
}

} // namespace EditorPreview
