#pragma once
// The crop commands' model work (headless): re-cropping the selected groups
// to a fixed ratio, giving images back their whole picture, and choosing
// where the auto crop stretches a group and which of its images keeps a free
// crop afterwards.
#include "model/OpenAlbum.h"
#include "model/ZeelGroup.h"

#include <QRectF>
#include <optional>

class Layer;
class Spread;

namespace CropCommands {

// A fixed ratio: k is the short side per long side, K the long side per
// short side (kept as two constants so that neither is derived by division).
struct Ratio {
    double k;
    double K;
};
inline constexpr Ratio kSquare{1, 1};
inline constexpr Ratio kThreeFour{0.75, 1.3333333333333333};
inline constexpr Ratio kTwoThree{0.6666666666666666, 1.5};

// The largest centred rectangle of the ratio on a pictureW x pictureH
// picture: upright for an upright picture, lying otherwise (a square picture
// lies). Fractions are kept.
QRectF ratioCrop(double pictureW, double pictureH, Ratio ratio);

// Re-crops every item of every selected group, in stacking order (the crop
// worked out on the upright photo's pixels, cropSpace), lays the group out
// again (height held within 0 … pageHeight), puts it back on its former
// centre (cut to whole pixels) and, with an album given, inside it. An item
// holding no loaded picture keeps its crop.
void cropSelected(Spread& spread, Ratio ratio, double pageHeight, const std::optional<OpenAlbum::Size>& box);

// The item's crop becomes its whole photo; an item without a loaded
// picture is left alone. True when the crop was reset.
bool uncrop(Layer& item);
// Every item of every selected group uncropped; each group narrowed to the
// spread, laid out again and, when it then spans the page height, moved to
// the top.
void uncropSelected(Spread& spread, double W, double H);

// Where the auto crop puts a group: its new left edge and width.
struct Target {
    double left;
    double width;
    bool page; // a page, else the whole spread
};
// page: the page holding the group's centre; else spread: the whole spread;
// else chosen from where the group lies (a group no wider than a page that
// reaches into the spread's outer sixth on one side fills that page).
Target autoCropTarget(bool page, bool spread, const ZeelGroup& group, double W);

// The index of the item with the largest frame area (the first of equals);
// 0 for a group without items or whose areas are all below one pixel.
qsizetype largestItem(const ZeelGroup& group);

} // namespace CropCommands
