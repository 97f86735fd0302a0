#pragma once
// The gap between two images of a group under the pointer (picture pixels):
// the band that counts as the gap (the gap plus 5 pixels into the images on
// either side) and the two images beside it, found from where the images lie.
#include <QString>
#include <optional>

class ZeelGroup;

namespace EditorPreview {

struct MarginBand {
    double l = 0, t = 0, w = 0, h = 0; // the band, picture pixels
    int before = 0;                    // index of the image left of / above the gap
    int after = 0;                     // index of the image right of / below it
    // "before,after", as the gap record keeps it.
    QString betweenlayers() const { return QString::number(before) + QLatin1Char(',') + QString::number(after); }
    // w / h when both are above 0, else 0; above 1 means a horizontal gap.
    double AR() const { return (w > 0 && h > 0) ? w / h : 0; }
};

// The first gap in image order whose band holds the pointer, or nothing.
// The caller stores the result as the group's gap (ZeelGroup::sm), clearing
// it when nothing is found.
std::optional<MarginBand> withinImageBorder(const ZeelGroup& group, int x, int y);

} // namespace EditorPreview
