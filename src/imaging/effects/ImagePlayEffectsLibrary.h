#pragma once
// The pipeline's own picture effects: blur by shifted half-transparent
// copies, resizing in several ways, a four-sample resampler and a brightness
// unsharp mask. Pictures made here are opaque 32-bit pictures (Format_RGB32).
#include <QImage>

namespace ImagePlayEffectsLibrary {

enum BlurMode { kBlurModeDirect = 0, kBlurModeHalfSize = 1, kBlurModeQuarterSize = 2 };
enum ResampleMode {
    kResampleModeDraw = 0,
    kResampleModeAuto = 1,
    kResampleModeAverage = 2,
    kResampleModeRows = 3,
    kResampleModeNearest = 4,
};
enum ResizeMode {
    kResizeModeExact = 0,
    kResizeModePercent = 1,
    kResizeModeRestrictToSize = 2,
    kResizeModeRestrictToPercent = 4,
};

// A blurred copy; the picture itself for radius 0, null for null. With
// expandCanvas the result grows by trunc(3.3 x radius) on every side.
QImage Blur(const QImage& picture, double radius, int method);
QImage Blur(const QImage& picture, double radius, int method, int orthogonal, bool mixUnblurred);
QImage Blur(const QImage& picture, double radius, int method, int orthogonal, bool mixUnblurred, bool expandCanvas);

// Percent forms: 100 (and a size of exactly 0) give the picture itself. With
// kResampleModeAverage and keepSize above 100 percent the given picture is
// overwritten and returned.
QImage Resize(const QImage& picture, double percent);
QImage Resize(QImage& picture, double percent, int resample, bool keepSize);
// Size form: a new picture of the mode's target size; the picture itself when
// both target sides are 0; null for null and for kResizeModeRestrictToPercent.
QImage Resize(const QImage& picture, int width, int height, int mode);

// Every new pixel the mean of four source pixels; null for null.
QImage ScalePicture(const QImage& picture, int width, int height);

// Sharpens in place by brightness: amount in percent, radius in pixels
// (below 1 counts as 1).
void Sharpen(QImage& picture, double amount, double radius);

} // namespace ImagePlayEffectsLibrary
