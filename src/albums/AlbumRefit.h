#pragma once
// Fitting an album's design to a new size: the one routine behind every
// change of album size (custom or a supplier's preset). While the album
// still has its old size, groups that cover the spread or a page and text
// boxes centred on the spread or a page are marked; the caller then writes
// the new size into the album; the refit fits every group and text box of
// every spread to it and re-crops every background to the spread's shape.
#include "model/OpenAlbum.h"

#include <QString>
#include <QStringList>
#include <functional>

class FolvaneProject;
class Spread;
class ZeelGroup;
class Layer;

namespace AlbumRefit {

// Marks every group and text box of one spread, at the album's current
// (old) size.
void markSpread(Spread& spread);

// Refits one spread to the album's current (new) size; scale is the
// editor's display scale (0 when it shows no spread: no group is stretched).
// Every group is then placed as a drawing of the spread would place it.
// False when the spread's background kept its crop (recropBackground).
bool refitSpread(Spread& spread, const OpenAlbum::Size& album, double scale);

// One group at the new spread size W x H: stretched over the spread or a
// page by its marks, otherwise kept where it fits and laid out again.
void repairGroup(ZeelGroup& group, double W, double H, double scale);

// The largest centred crop of the background's photo with the spread's
// shape, worked out on the photo's upright size as its file tells it (also
// when the file gives no picture now, where its frame was learned). False
// when nothing tells that size: the background keeps its crop.
bool recropBackground(Layer& background, double W, double H);

// The whole change of size, in order: mark at the old size, let `resize`
// write the new size into the album, refit at the new size. The album then
// counts as changed until it is saved. `between` is called after each
// spread's part of the work (a long album takes a while; the caller may let
// its window answer there, with nothing of the album touched meanwhile).
// Answers the backgrounds (their paths) that kept their crops.
QStringList resizeAlbum(FolvaneProject& album, double scale, const std::function<void(FolvaneProject&)>& resize,
                        const std::function<void()>& between = {});
// What the photographer is told, once, of the backgrounds that kept their
// crops through a change of album size; empty for none.
QString keptBackgroundsNotice(const QStringList& paths);

} // namespace AlbumRefit
