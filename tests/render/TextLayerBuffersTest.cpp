// Text boxes as pictures at the rendering's scale, with the editor's frame
// and resize marks on the boxes that ask for them.
#include "RenderFixtures.h"

#include "render/MarkDrawing.h"
#include "render/TextLayerBuffers.h"

#include <gtest/gtest.h>

using namespace RenderFixtures;
using SpreadRender::DrawPreview3Text;

namespace {
const QColor kBlack(0, 0, 0);

SpreadPtr withBoxes(FolvaneProject& project, double scale, std::initializer_list<TextPicturePtr> boxes)
{
    SpreadPtr s = spread(project);
    s->spreadRTScale = scale;
    for (const TextPicturePtr& box : boxes)
        s->txt << box;
    return s;
}
} // namespace

TEST(TextLayerBuffers, OneEntryPerBoxScaledByCutting)
{
    auto project = album(4000, 2000);
    SpreadPtr none = withBoxes(*project, 0.5, {});
    DrawPreview3Text(*none, true);
    EXPECT_TRUE(none->Buffer3Text.isEmpty());

    TextPicturePtr box = textBox(0, 0, 401, 100);
    SpreadPtr s = withBoxes(*project, 0.5, {box, textBox(0, 0, 200, 200)});
    DrawPreview3Text(*s, false);
    ASSERT_EQ(s->Buffer3Text.size(), 2);
    EXPECT_EQ(s->Buffer3Text[0].width(), 200);
    EXPECT_EQ(s->Buffer3Text[0].height(), int(box->height * 0.5));

    // a second rendering at another scale leaves only its own entries
    s->spreadRTScale = 1.0;
    s->txt.removeLast();
    DrawPreview3Text(*s, false);
    ASSERT_EQ(s->Buffer3Text.size(), 1);
    EXPECT_EQ(s->Buffer3Text[0].width(), 401);
}

TEST(TextLayerBuffers, BoxTooSmallForTheScaleKeepsItsPlace)
{
    auto project = album(4000, 2000);
    SpreadPtr s = withBoxes(*project, 0.001, {textBox(0, 0, 100, 100), textBox(0, 0, 20000, 20000)});
    DrawPreview3Text(*s, false);
    ASSERT_EQ(s->Buffer3Text.size(), 2);
    EXPECT_TRUE(s->Buffer3Text[0].isNull());
    EXPECT_EQ(s->Buffer3Text[1].width(), 20);
}

TEST(TextLayerBuffers, FrameAndResizeMarksOnlyWhenAsked)
{
    auto project = album(4000, 2000);
    TextPicturePtr marked = textBox(0, 0, 400, 100);
    marked->shouldDrawTextBound = true;
    TextPicturePtr plain = textBox(0, 0, 400, 100);
    SpreadPtr s = withBoxes(*project, 0.5, {marked, plain});

    DrawPreview3Text(*s, false);
    EXPECT_EQ(at(s->Buffer3Text[0], 0, 0).alpha(), 0);

    DrawPreview3Text(*s, true);
    const QImage& e = s->Buffer3Text[0];
    const int w = e.width();
    const int h = e.height();
    ASSERT_EQ(w, 200);
    EXPECT_EQ(at(e, 100, 0), MarkDrawing::brandColour());
    EXPECT_EQ(at(e, 0, h / 2), MarkDrawing::brandColour());
    EXPECT_EQ(at(e, 100, h - 1), MarkDrawing::brandColour());
    const int m = int((h - 5) / 2.0);
    EXPECT_EQ(at(e, 197, m + 2), kBlack);  // middle tick
    EXPECT_EQ(at(e, 192, 1), kBlack);      // top bracket
    EXPECT_EQ(at(e, 197, 6), kBlack);
    EXPECT_EQ(at(e, 192, h - 2), kBlack);  // bottom bracket
    EXPECT_EQ(at(e, 197, h - 7), kBlack);
    EXPECT_EQ(at(e, 190, 1).alpha(), 0);   // the bracket ends at w - 8
    // the other box asked for nothing
    EXPECT_EQ(at(s->Buffer3Text[1], 0, 0).alpha(), 0);
}
