#pragma once
// How much of opaque pictures a thread has read to learn whether they hold
// full alpha where a layer cuts them in place (LayerPictures.cpp).
#include <QtGlobal>

namespace AlphaReads {

// The rows read on the calling thread so far.
quint64 rowsReadOnThisThread();

} // namespace AlphaReads
