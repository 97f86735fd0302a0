#pragma once
// Transposition of layer frames across the group's diagonal, for groups laid
// out along their height.
#include "model/Layer.h"

namespace ModuleImage {
// Exchanges Width with Height and left with top on every layer, in place, and
// returns the same list. Applying it twice restores every frame.
LayerList& Invert(LayerList& layers);
} // namespace ModuleImage
