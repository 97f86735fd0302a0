#pragma once
// The photos of a spread: every image item of its groups and its background
// image, each with a file named. What the zeel run and the editor both take
// for the spread's photos when they look at their files.
#include <functional>

class Layer;
class Spread;

namespace SpreadPhotos {

// Calls `visit` for each image item with a file, group by group in order,
// then for the background image when it is one and names a file.
void forEach(const Spread& spread, const std::function<void(Layer&)>& visit);

} // namespace SpreadPhotos
