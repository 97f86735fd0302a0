#pragma once
// A picture converted to another pixel format on any thread without waiting
// for another thread's work. Qt shares the conversion of a picture of
// 131,072 pixels or more out to its global pool and waits for it, unless it
// is called on one of that pool's threads (ARGB32 to premultiplied among
// the conversions it shares): the GUI thread would then wait for a pool that
// the workers fill. For the GUI thread's work (SideBySide::forTheGuiThread)
// a large picture is converted by Qt in bands too small to share, on the
// calling thread, with Qt's own pixels; every other conversion is Qt's.
#include <QImage>

namespace FormatConversion {

// The picture in `format`, as QImage::convertToFormat gives it; null when
// memory runs out.
QImage converted(const QImage& picture, QImage::Format format);
// The same in place, as QImage::convertTo: a format of the same depth is
// written over the picture's own pixels; null when memory runs out.
void convert(QImage& picture, QImage::Format format);

} // namespace FormatConversion
