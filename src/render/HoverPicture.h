#pragma once
// The editor's hover picture: a copy of the spread's last design-time
// picture with resize handles on every hovered group that is not selected.
#include <QImage>

class Spread;

namespace SpreadRender {
// Null when the hover state has not changed (changedHover false) or the
// spread has no picture yet; otherwise a new picture owned by the caller.
// Spread::buffer is left as it was. GUI thread only.
QImage getMouseMovePicture(const Spread& spread);
} // namespace SpreadRender
