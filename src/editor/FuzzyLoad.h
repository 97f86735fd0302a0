#pragma once
// Which images of a spread the deferred reload leaves alone: an image whose
// picture was never loaded, and one whose cropped picture already has more
// pixels across than the image is wide on the spread. Every other image is
// read again at the "Medium" size.
#include "model/ZeelGroup.h"

#include <optional>

// The layers to skip, group by group and image by image in order; none when
// a group has no base layer (the reload then ends quietly).
std::optional<LayerList> fuzzyLoadSkipList(const QList<ZeelGroupPtr>& groups);
