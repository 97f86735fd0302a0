#pragma once
// Files dropped on an existing group. One file on the upper half of an
// image replaces it (keeping the crop's shape when the crop was changed),
// on its lower half it joins the group. Several files on an image's upper
// half take that image's place at the end of the group; anywhere else in
// the group they are all appended. Everything is decided at the point where
// the drop arrived (a spread point), and an image is only removed once a
// dropped file has loaded.
#include "model/ZeelGroup.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QStringList>

namespace GroupDrop {

// Pictures are the files' loaded pictures by path (missing: not loadable).
// True when the group changed.
bool apply(ZeelGroup& group, const QStringList& files, const QHash<QString, QImage>& pictures, QPoint dropPoint,
           double pageHeight);

// |picture aspect − crop aspect| of an image; below 0.05 the crop counts
// as unchanged. Throws NilObjectException when the image holds no picture.
double cropDifference(const Layer& image);

} // namespace GroupDrop
