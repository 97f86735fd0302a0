#pragma once
// The output sharpening of one picture by a set of sharpening settings:
// Basic (one strength on a fixed unsharp mask) or Expert (two unsharp-mask
// passes). The settings are passed in, taken once when a job starts
// (ImagingPreferences::sharpening()) or a preview's working record.
#include "imaging/pipeline/Sharpening.h"

#include <QImage>

namespace ModuleImage {
// The given picture itself when nothing is sharpened (a null picture, Basic
// strength 0, or a Type that is neither "Basic" nor "Expert"); otherwise the
// sharpened masked picture of the same size: in the picture's own pixels when
// it is handed over held nowhere else (an opaque frame), else in a new one.
// An alpha picture's transparency moves into the mask. A GraphicsMagick
// failure ends the sharpening quietly with the picture as it stood then.
QImage sharpenImage(QImage picture, const Sharpening& settings);
} // namespace ModuleImage
