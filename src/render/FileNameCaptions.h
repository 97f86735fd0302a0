#pragma once
// File-name captions: the name of an image's file in white on a
// half-transparent black box, anchored at the image's bottom-left corner.
// The caption has the same size at every rendering size.
#include <QString>

class QPainter;
class Layer;
class ZeelGroup;

namespace FileNameCaptions {

// Draws the caption of the file at `path` with its box's left edge at x and
// the image's bottom line at y (picture pixels): the box covers the 30 rows
// from 31 to 2 above y, the text baseline lies 11 above y. Throws
// NilObjectException when the path names no file.
void drawFileNameCaption(QPainter& g, const QString& path, int x, double y);

// The background image's caption at the picture's bottom-left corner; left
// out when it cannot be made.
void drawBackgroundCaption(QPainter& g, const Layer& background, int pictureHeight);

// The captions of a group's images at the group's run-time rectangle; text
// and colour items get none. A missing item or a path that names no file
// ends that group's captions.
void drawGroupCaptions(QPainter& g, const ZeelGroup& group);

} // namespace FileNameCaptions
