#pragma once
// A picture scaled with Qt::SmoothTransformation's quality on any thread
// without waiting for another thread's work. Qt shares the smooth scaling of
// a large picture out to its global pool and waits for it, unless it is
// called on one of that pool's threads; the GUI thread would then wait for a
// pool that the workers' own scaling fills. For the GUI thread's work
// (SideBySide::forTheGuiThread) a large picture scaled down is averaged
// over the area of the source each pixel covers, on the calling thread;
// every other scaling is Qt's.
#include <QImage>

namespace SmoothScaling {

// The picture at `size` (its shape not kept), in its own format; null when
// memory runs out or the size is empty.
QImage scaled(const QImage& source, QSize size);
inline QImage scaled(const QImage& source, int width, int height)
{
    return scaled(source, QSize(width, height));
}
// Keeping the shape, as QImage::scaled with Qt::KeepAspectRatio.
QImage scaledWithin(const QImage& source, QSize box);
// The area average itself, whatever the thread (for tests and benches).
QImage areaAveraged(const QImage& source, QSize size);

} // namespace SmoothScaling
