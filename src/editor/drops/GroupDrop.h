#pragma once
// Files dropped on an existing group. One file on the upper half of an
// image replaces it (keeping the crop's shape when the crop was changed),
// on its lower half it joins the group. Several files on an image's upper
// half take that image's place at the end of the group; anywhere else in
// the group they are all appended, as is one file dropped on no image (on
// the margin, between two images). Everything is decided at the point where
// the drop arrived (a spread point), and an image is only removed once a
// dropped file has loaded. Photos join one after another, the group laid
// out after each.
#include "editor/drops/DroppedPhotos.h"
#include "model/ZeelGroup.h"

#include <QHash>
#include <QPoint>
#include <QStringList>
#include <functional>

namespace GroupDrop {

// Photos are the files read, by path (missing: not loadable); each layer
// takes its photo's picture as it is (nothing else holds it). Between two
// photos joining, `betweenPhotos` places the spread as its drawing would
// (the group's height no longer governing, a kept maximise fitted, a
// centring carried out) and may let the window answer; false stops the
// drop there. The files put in the group, in drop order: none when the
// group did not change.
QStringList apply(ZeelGroup& group, const QStringList& files, const QHash<QString, DroppedPhotos::Photo>& photos,
                  QPoint dropPoint, double pageHeight, const std::function<bool()>& betweenPhotos = {});

// |picture aspect − crop aspect| of an image; below 0.05 the crop counts
// as unchanged. Throws NilObjectException when the image holds no picture.
double cropDifference(const Layer& image);

} // namespace GroupDrop
