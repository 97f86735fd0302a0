#pragma once
// Services a group's rendering and picture restore take from higher layers
// without linking them: the image pipeline installs the sharpening, the
// editor installs the image strip's thumbnail lookup. Safe to call from any
// thread; until something is installed, frames are not sharpened and the
// strip has no pictures.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

namespace GroupHooks {

// ModuleImage.sharpenImage: the frame sharpened with the current sharpening
// settings (the frame itself when they ask for none). The frame is handed
// over: held nowhere else, it is sharpened in its own pixels.
using Sharpener = std::function<QImage(QImage frame)>;
void installSharpener(Sharpener sharpener);
QImage sharpen(QImage frame);

// A rendering that must not follow later changes of the stored settings (a
// zeel run takes them once at its start, a sharpening preview renders with
// its working settings) installs its own sharpener on its thread for the
// object's lifetime; every other thread keeps the installed one.
class SharpenerScope {
public:
    explicit SharpenerScope(Sharpener sharpener);
    ~SharpenerScope();
    SharpenerScope(const SharpenerScope&) = delete;
    SharpenerScope& operator=(const SharpenerScope&) = delete;

private:
    Sharpener m_sharpener;
    const Sharpener* m_previous;
};
// The sharpener of the calling thread: its scope's, else the installed one
// (empty when neither). Frames made side by side for one rendering take the
// rendering thread's sharpener with them.
Sharpener currentSharpener();
// The frame sharpened by `sharpener` (the frame itself when it is empty).
QImage sharpenWith(const Sharpener& sharpener, QImage frame);

// Converts a frame drawn from a picture that still holds the colours of its
// embedded profile `sourceProfile` into `target` ("sRGB" or the working
// profile, as the loader's targets). The frame as it is when nothing is
// installed; a print load asks to leave colour for later only when one is.
// The frame is handed over: held nowhere else, its pixels are converted
// where they are instead of being copied first.
using ColourConverter = std::function<QImage(QImage frame, const QByteArray& sourceProfile, const QString& target)>;
void installColourConverter(ColourConverter converter);
bool hasColourConverter();
QImage convertColour(QImage frame, const QByteArray& sourceProfile, const QString& target);

// The image strip's thumbnail for an image file path (null when the main
// window, the editor, the strip or the path's cell is missing).
using StripLookup = std::function<QImage(const QString& path)>;
void installStripLookup(StripLookup lookup);
QImage stripPicture(const QString& path);

} // namespace GroupHooks
