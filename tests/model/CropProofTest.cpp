// What a crop of record and the zoom read with it prove of the frame they
// were made on: its 1280 basis, where they were made on it and would fit no
// basis of another shape, to a basis pixel. The program's own crops (the
// largest of a shape in the middle, or zoomed about the middle) prove their
// photo's; a crop that leaves a side free, one that fits a basis of the
// other orientation as well, and one at a zoom another basis gives prove
// nothing.
#include "model/FrameEvidence.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace {

struct Case {
    const char* name;
    QRectF crop;
    std::optional<double> zoom;
    QSizeF basis;
    bool proves;
};

// A 3:2 photo's basis (1280 x 853) and a 4:3 one's (1280 x 960).
const QSizeF kThreeTwo(1280, 853);
const QSizeF kFourThree(1280, 960);

const Case kCases[] = {
    // The largest 4:3 crop in the middle of a 3:2 photo, at zoom 100 or a
    // zoom no basis gives (written by another tool): both sides told.
    {"the largest crop in the middle", QRectF(71.33, 0, 1137.33, 853), 100.0, kThreeTwo, true},
    {"the largest crop in the middle, a zoom no basis gives", QRectF(71.33, 0, 1137.33, 853), 60.0, kThreeTwo, true},
    {"the largest crop in the middle, no zoom", QRectF(71.33, 0, 1137.33, 853), std::nullopt, kThreeTwo, true},
    // A 2:1 crop at 40 % in the middle of a 4:3 photo: its width tells the
    // long side, its place the short one.
    {"a wide crop zoomed in the middle", QRectF(384, 352, 512, 256), 40.0, kFourThree, true},
    // The same crop on a 16:9 picture it fits, off its middle: any basis
    // from 608 high up holds it at that zoom.
    {"a wide crop zoomed off the middle", QRectF(384, 352, 512, 256), 40.0, QSizeF(1280, 720), false},
    // A square crop at 60 % of a 3:2 photo's height, near its left edge:
    // an upright 3:2 picture (853 x 1280) holds it at that zoom too.
    {"a square crop zoomed near an edge", QRectF(40, 60, 512, 512), 60.0, kThreeTwo, false},
    // The same crop in the middle of the photo tells its sides.
    {"a square crop zoomed in the middle", QRectF(384, 170.5, 512, 512), 60.0, kThreeTwo, true},
    // A 4:3 crop zoomed to 60 % of the short side, moved right: an upright
    // frame 1138 wide would hold it as well.
    {"a zoomed crop moved", QRectF(418.6, 272.9, 682.4, 511.8), 60.0, kThreeTwo, false},
    // Moved to the right edge, no upright frame holds it.
    {"a zoomed crop at the far edge", QRectF(597.6, 272.9, 682.4, 511.8), 60.0, kThreeTwo, true},
    // A zoom that another basis gives (a square's) and this one does not.
    {"a zoom of another frame", QRectF(71.33, 0, 1137.33, 853), 88.85, kThreeTwo, false},
    // Past the basis's edge, or without area.
    {"past the edge", QRectF(900, 500, 600, 450), 60.0, kThreeTwo, false},
    {"no height", QRectF(100, 100, 500, 0), 60.0, kThreeTwo, false},
    // A frame's own basis (longer than 2560 : 1) is no 1280 basis.
    {"a thin frame's own basis", QRectF(1000, 0, 3000, 1), 60.0, QSizeF(5000, 1), false},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class CropProof : public ::testing::TestWithParam<Case> {};

TEST_P(CropProof, TellsTheFrameOnlyWhereNoOtherShapeFits)
{
    const Case& c = GetParam();
    EXPECT_EQ(FrameEvidence::cropProves(c.crop, c.zoom, c.basis), c.proves);
}

INSTANTIATE_TEST_SUITE_P(Crops, CropProof, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(ch)))
            name += ch;
    return name;
});

} // namespace
