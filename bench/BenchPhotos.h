#pragma once
// A 6000 x 4000 test photo with a gradient and fine lines, so the decoder
// has real work; the index varies its colours. Written as photo<index>.jpg
// in the folder (quality 90); answers the file's path.
#include <QString>

namespace BenchPhotos {
QString writeLinedPhoto(const QString& folder, int index);
}
