#pragma once
// The marks that show where dragged images will land on the editor's
// design-time picture: the drop-zone marks over free pages while files are
// dragged over a part of the canvas that holds no group, and the "REPLACE" /
// "ADD" captions over the image under the pointer while something is dragged
// over a group.
class QPainter;
class Spread;
class ZeelGroup;

namespace SpreadRender {

// True when no group has its left edge left of the gutter (the album's Width
// / 2): the left page is free. A spread without groups is free without
// reading its album.
bool shouldDrawLeftTarget(const Spread& spread);
// True when no group reaches past the gutter: the right page is free.
bool shouldDrawRightTarget(const Spread& spread);

// The mark of the spread's dropZone (compared ignoring case) drawn into the
// design-time picture: the side marks over a free page, the two spine marks
// only when both pages are free.
void drawDropZoneMarks(const Spread& spread, QPainter& g);

// The captions over the group's image under the pointer. False when there is
// no editor canvas: the design-time picture then stops drawing marks.
bool drawReplaceAddCaptions(const ZeelGroup& group, QPainter& g, int pictureWidth);

} // namespace SpreadRender
