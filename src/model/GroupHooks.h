#pragma once
// Services a group's rendering and picture restore take from higher layers
// without linking them: the image pipeline installs the sharpening, the
// editor installs the image strip's thumbnail lookup. Safe to call from any
// thread; until something is installed, frames are not sharpened and the
// strip has no pictures.
#include <QImage>
#include <QString>
#include <functional>

namespace GroupHooks {

// ModuleImage.sharpenImage: the frame sharpened with the current sharpening
// settings (the frame itself when they ask for none).
using Sharpener = std::function<QImage(const QImage& frame)>;
void installSharpener(Sharpener sharpener);
QImage sharpen(const QImage& frame);

// The image strip's thumbnail for an image file path (null when the main
// window, the editor, the strip or the path's cell is missing).
using StripLookup = std::function<QImage(const QString& path)>;
void installStripLookup(StripLookup lookup);
QImage stripPicture(const QString& path);

} // namespace GroupHooks
