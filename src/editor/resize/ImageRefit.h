#pragma once
// The one rule by which every resize re-frames a group's images without
// stretching a picture. Each image's new frame is measured on the press
// snapshot (mousedownZG, laid out in album pixels): its frame plus its share
// of the group's change, or plus the whole change for the images beside a
// dragged inner gap. Its crop then takes the new frame's shape:
// - a change of width keeps the reference crop's height and centres the new
//   width on the snapshot crop's centre; a crop that would pass the picture's
//   width spans it and gives up height instead;
// - a change of height keeps the reference crop's width and centres the new
//   height; a crop that would pass the picture's height spans it and gives up
//   width instead;
// every edge is kept inside the picture (raised to 0, then lowered to the
// picture's extent less the crop's). The crops are worked out on the upright
// photo's pixels as the album knows them (Layer::designFrameSpace), whatever
// picture of it is held, and written as the crop of record: a missing photo
// of known frame, and one showing another picture than its design was made
// with, are re-cropped as the photo would be, so the group written holds
// with every crop and the photo put back moves nothing; an image whose frame
// the album does not know (a photo missing whose file was never read, or
// another picture whose group found the shape of its cell) keeps its crop
// while its frame changes.
//
// A request is planned first and written after: a plan that would write a
// frame extent of 0 or less, or anything not finite, is refused whole, so a
// refused step leaves the group as the last accepted step left it.
#include "model/ZeelGroup.h"

#include <QList>
#include <optional>
#include <vector>

namespace ImageRefit {

// What happens at an index the live group no longer has (it lost images
// since the press): the pointer stretches stop there quietly, the box fits
// report the failure (OutOfBoundsException) once the images before it are
// written.
enum class Missing { Stop, Fail };

struct Request {
    // Horizontal: each frame's width changes by its share of dW (album pixels).
    std::optional<double> dW;
    // With dW: the crop keeps the live image's crop height and the aspect
    // uses its present frame height (the height that an earlier step of the
    // same pointer event gave it), where otherwise the snapshot's count.
    bool liveHeight = false;
    // Vertical: each frame's height changes by its share of dH.
    std::optional<double> dH;
    // With dH alone: the second half of a two-axis step. The crop starts from
    // the width refit that a width change of this much gives (what the first
    // half writes), not from the snapshot's crop. With dW and dH together the
    // height half always starts from the width half.
    std::optional<double> widthReference;
    // Side layers: every listed image changes by the whole dW or dH rather
    // than by a share; the other images are left alone.
    std::optional<QList<qint64>> only;
    // Canvas pixels per album pixel: frames are written at this scale...
    double scale = 0;
    // ...heights at this one when it is set (1: heights kept in album pixels).
    std::optional<double> heightScale;
    Missing missing = Missing::Stop;
};

struct Crop {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct ImagePlan {
    qint64 index = 0;
    std::optional<double> frameWidth;  // as written (scaled)
    std::optional<double> frameHeight; // as written (scaled)
    std::optional<Crop> crop;          // none: the image's size is not known
    QSizeF space;                      // the upright pixels the crop is in
};

struct Plan {
    std::vector<ImagePlan> images;
    bool lacksImages = false; // the live group has fewer images than its snapshot
    Missing missing = Missing::Stop;
};

// The new frames and crops of a request against the group's snapshot;
// nothing is written. Empty without a snapshot or when the request would
// write a non-positive extent or a value that is not finite.
std::optional<Plan> plan(const ZeelGroup& group, const Request& request);

// Writes a plan: frames and crops, and lockCrop and hasChanged on every
// image it names. Throws OutOfBoundsException afterwards when the plan was
// made to fail on a missing image and the group lacks one.
void write(ZeelGroup& group, const Plan& plan);

// plan() then write(); false (nothing written) when the plan was refused.
bool apply(ZeelGroup& group, const Request& request);

// A stretch writes the group's box first and measures the images' change
// on it; when the images refuse the step, the box it had is put back.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double runTimeWidth = 0;
    double runTimeHeight = 0;
    bool drawMaxVert = false;
};
Box boxOf(const ZeelGroup& group);
// apply(); when it refuses, the group gets `before` back.
bool applyOrRestore(ZeelGroup& group, const Box& before, const Request& request);

// The image's share of a change of the group's width or height in the
// snapshot: its frame over the image area it shares (1 where the layout
// names no area).
double widthShare(const ZeelGroup& snapshot, const LayerPtr& image);
double heightShare(const ZeelGroup& snapshot, const LayerPtr& image);

} // namespace ImageRefit
