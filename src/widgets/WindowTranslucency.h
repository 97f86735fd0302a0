#pragma once
// Windows of their own that float over others with see-through parts (the
// first-run tips, the pixelation bubble). Their clear pixels show the
// desktop behind them only where a compositor blends windows; without one
// (a bare X server, many remote desktops) the window system fills them
// black. So such a window is made see-through only where the desktop
// composes windows. Elsewhere it is opaque: its picture is laid onto a
// backdrop colour and the window is cut to the picture's outline with a
// window shape, which every X server supports.
#include <QColor>
#include <QImage>
#include <optional>

class QWidget;

namespace WindowTranslucency {

// Whether see-through windows show as such on this desktop. On X11 the
// server is asked whether a compositing manager owns the screen's
// "_NET_WM_CM_S<n>" selection (the freedesktop.org window-manager rule);
// Wayland, macOS, Windows and the offscreen platform always compose; any
// other platform counts as not composing. Asked afresh on every call, so a
// compositor started or stopped later is followed by the next window.
bool supported();

// Fixes the answer of supported() (tests); nullopt asks the desktop again.
void overrideSupported(std::optional<bool> supported);

// For the constructor of a floating window, before it is first shown: makes
// it see-through where supported(). Answers whether it did.
bool prepare(QWidget* window);

// The picture a floating window paints. A see-through window paints
// `picture` as it is. An opaque one gets `picture` laid onto `backdrop`
// (fully opaque, same size and pixel ratio), and its shape is set to the
// pixels that are at least half opaque, in the window's points (the
// picture's pixels divided by its device pixel ratio).
QImage fitWindowToPicture(QWidget* window, const QImage& picture, const QColor& backdrop);

} // namespace WindowTranslucency
