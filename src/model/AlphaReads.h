#pragma once
// How much of opaque pictures a thread has read to learn whether they hold
// full alpha where a layer cuts them in place (LayerPictures.cpp).
#include <QImage>
#include <QtGlobal>

namespace AlphaReads {

// Whether every pixel of a 32-bit picture holds full alpha (any thread).
bool readWhole(const QImage& picture);
// What a read elsewhere found for this very picture (by its cache key),
// told to the calling thread: the strip's thumbnails are read where their
// workers make them, and the window's thread cuts them in place without
// reading them again.
void tell(const QImage& picture, bool whole);

// The rows read on the calling thread so far.
quint64 rowsReadOnThisThread();

} // namespace AlphaReads
