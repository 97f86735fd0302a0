#pragma once
// Groups for the resize tests: laid out and drawn at a canvas scale as the
// editor leaves them, pressed on a handle, and compared whole.
#include "model/ZeelGroup.h"
#include "../../model/GroupFixtures.h"

#include <QString>
#include <vector>

namespace StretchFixtures {

// A group of pictures laid out `width` album pixels wide at (left, top), its
// box and image frames on the canvas at `scale` as a drawing leaves them.
ZeelGroupPtr drawnGroup(const std::vector<GroupFixtures::ItemShape>& items, const QString& layout, double left,
                        double top, double width, double scale, double margin = 0);
// n pictures w × h in the default layout for n.
ZeelGroupPtr drawnGroup(int n, double left, double top, double width, double scale, int w = 400, int h = 300);

// The press on a handle: the fixed sides from the group's canvas box, the
// axes they fix, and the snapshot.
void press(ZeelGroup& g, const QString& anchor);

// Every image's crop lies on its picture and has its frame's shape: the crop
// width its height and the frame's aspect call for, within one picture pixel
// (or, for frames the editor's drawing laid out on whole canvas pixels, the
// frame's width and the width its height and the crop's shape call for,
// within one frame pixel on each axis).
// frameHeightScale: what the frame heights must be multiplied by to share
// the widths' unit (1 unless heights were kept in album pixels).
enum class Within { PicturePixel, FramePixel };
void expectUndistorted(const ZeelGroup& g, const char* label, double frameHeightScale = 1,
                       Within within = Within::PicturePixel);

// Everything a stretch may write, for comparing whole groups.
struct State {
    double left, top, width, height, runTimeWidth, runTimeHeight;
    bool drawMaxVert, shouldSetDimensions;
    struct Image {
        double Width, Height, cropLeft, cropTop, cropWidth, cropHeight;
        bool lockCrop, hasChanged;
        bool operator==(const Image&) const = default;
    };
    std::vector<Image> images;
    bool operator==(const State&) const = default;
};
State stateOf(const ZeelGroup& g);
// Clears lockCrop and hasChanged on every image, so a refused step shows.
void unmark(ZeelGroup& g);

} // namespace StretchFixtures
