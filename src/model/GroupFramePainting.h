#pragma once
// The picture work of a group's rendering: the background with its pattern,
// the rounded corners and inside stroke of each frame, and the placeholder of
// an item whose file is missing. QImage and QPainter only, so it runs on the
// output thread as well as on the GUI thread.
#include <QColor>
#include "app/PhotoFault.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QString>

namespace GroupFramePainting {

// A width × height picture with an alpha channel filled with `fill` (its own
// alpha is ignored: opaque, or fully transparent when `transparent`), then
// the picture at `patternPath` tiled over it from (0, 0) at its own size when
// that names a readable picture file. Null, with `failure` set to the
// message, when the picture cannot be made; null without a message for a
// side of 0 or less.
// `origin`: where the picture lies in the group's whole background (the
// pattern's tiles start at the whole one's corner).
QImage background(int width, int height, const QColor& fill, bool transparent,
                  const QString& patternPath, QString* failure = nullptr, QPoint origin = QPoint());

// The messages of a background that cannot be made.
QString memoryLimitMessage();
QString sizeLimitMessage();

// Makes the corners of `frame` outside a rounded rectangle filling it
// transparent; the corner arcs are trunc(roundedCorner) wide and high.
// Nothing happens for roundedCorner of 0 or less.
void roundCorners(QImage& frame, double roundedCorner);

// Draws the inside stroke: one-pixel outlines inset by 0, 1, … while the
// inset is below `strokeWidth`, in `color`. Transparent pixels (rounded
// corners) stay transparent.
void insideStroke(QImage& frame, double strokeWidth, const QColor& color);

// The stand-in for an item whose image file is missing or gives no picture:
// a white picture of the crop's size (at least 1 × 1) with the missing-file
// icon and the words of its cause ("File not found" for a file not there,
// PhotoFaults::pictureText) centred on it.
QImage missingFilePlaceholder(double cropWidth, double cropHeight, PhotoFault fault = PhotoFault::Missing);

// Draws the missing-file picture of `size` (in whole pixels) scaled into the
// `into` rectangle of `target`, the same pixels as drawing
// missingFilePlaceholder of that size there with BandedDrawing::drawScaled,
// without making a picture of that size for it. False (nothing drawn) when
// no such picture can be made. Safe on any thread.
bool drawMissingFilePlaceholder(QImage& target, const QRectF& into, QSize size,
                                PhotoFault fault = PhotoFault::Missing);

// Makes ahead, on the calling thread, what the GUI thread's first
// drawMissingFilePlaceholder needs: the sign of each cause and a white sheet
// of the crop basis's size, which only the GUI thread takes. An album whose
// photos give no picture is then drawn at its opening without the window
// faulting in new memory's pages or laying out the signs' text. Nothing is
// made again once the window holds a sheet. Safe on any thread.
void prepareForTheWindow(const QList<PhotoFault>& faults);
// Lets go of the calling thread's sheet and of every sheet kept for all or
// made for the window, as if none had been drawn yet (a test of the first
// drawing, on the GUI thread).
void forgetSheetsForTests();

// The same picture for a size in whole pixels and a cause, made once for
// items of one size and cause: the pictures of the sizes asked for last are kept (as long as they
// are together within a few tens of megabytes), and every holder of one size
// shares its pixels. Safe on any thread.
QImage sharedMissingFilePlaceholder(QSize size, PhotoFault fault = PhotoFault::Missing);

// The missing-file icon (built once, kept for the run).
QImage missingFileIcon();

} // namespace GroupFramePainting
