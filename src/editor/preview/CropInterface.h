#pragma once
// The crop interface picture: the whole source picture fitted, centred, into
// a box 25 pixels narrower and lower than the canvas, with eight square
// handles (white, one-pixel black outline) at its corners and edge midpoints.
// The margins around the picture stay transparent.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>

namespace CropInterface {

inline constexpr int kCanvasInset = 25;
inline constexpr int kHandleSide = 8;

struct Placement {
    QRect image;                        // the fitted picture inside the box
    std::array<QPoint, 8> handles;      // top-left corners, in drawing order
};

// Where the picture and its handles go in a box of boxW x boxH.
Placement place(int pictureW, int pictureH, int boxW, int boxH);

// The interface drawn for a canvas of canvasW x canvasH. Throws
// NilObjectException for a null source and OutOfBoundsException when the box
// is not 1 … 32767 pixels on each side.
QImage draw(const QImage& source, int canvasW, int canvasH);

} // namespace CropInterface
