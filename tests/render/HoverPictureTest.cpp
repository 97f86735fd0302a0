// The hover picture: a copy of the last design-time picture with handles on
// hovered groups that are not selected.
#include "RenderFixtures.h"

#include "render/DisplayFlags.h"
#include "render/HoverPicture.h"
#include "render/MarkDrawing.h"
#include "render/SpreadPicture.h"

#include <gtest/gtest.h>

using namespace RenderFixtures;
using SpreadRender::getMouseMovePicture;

namespace {
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

SpreadPtr hovered(FolvaneProject& project, const ZeelGroupPtr& group)
{
    SpreadPtr s = spread(project, kGreen);
    s->ZeelGroups << group;
    SpreadRender::getPicture(*s, project.Width(), project.Height(), true, -1, 0, true);
    s->changedHover = true;
    return s;
}
} // namespace

TEST(HoverPicture, NothingWithoutAChangeOrAPicture)
{
    auto project = album(1000, 500);
    SpreadPtr s = spread(*project);
    s->changedHover = true;
    EXPECT_TRUE(getMouseMovePicture(*s).isNull()); // no buffer

    ZeelGroupPtr g = solidGroup(100, 50, 200, 100, kRed);
    g->hover = true;
    SpreadPtr t = hovered(*project, g);
    t->changedHover = false;
    EXPECT_TRUE(getMouseMovePicture(*t).isNull());
}

TEST(HoverPicture, HandlesOnHoveredGroupsOnly)
{
    auto project = album(1000, 500);
    ZeelGroupPtr g = solidGroup(100, 50, 200, 100, kRed);
    SpreadPtr s = hovered(*project, g);
    const QImage before = s->buffer.copy();

    QImage copy = getMouseMovePicture(*s); // nothing hovered: an exact copy
    EXPECT_EQ(copy, before);

    g->hover = true;
    for (double retina : {1.0, 2.0}) {
        const double saved = ModuleImage::Retina;
        ModuleImage::Retina = retina;
        const QImage picture = getMouseMovePicture(*s);
        ModuleImage::Retina = saved;
        const int corner = retina == 1.0 ? 98 : 95;
        const int top = retina == 1.0 ? 48 : 45;
        const int pen = int(retina);
        EXPECT_EQ(at(picture, corner, top), MarkDrawing::brandColour()) << retina;
        EXPECT_EQ(at(picture, corner + pen, top + pen), kGreen) << retina; // filled with bgColor
        EXPECT_NE(picture.constBits(), s->buffer.constBits());
    }
    EXPECT_EQ(s->buffer, before); // the working picture is untouched

    g->selected = true;
    EXPECT_EQ(getMouseMovePicture(*s), before);
    g->selected = false;
    g->baseLayer->sublayers[0]->ImagePath = QStringLiteral("THISISATEXTLAYER=x");
    EXPECT_EQ(getMouseMovePicture(*s), before);
    // with a second item, text or not, the group gets its handles again
    g->baseLayer->sublayers << Layer::create(g->baseLayer->sublayers[0].get());
    EXPECT_NE(getMouseMovePicture(*s), before);
}

TEST(HoverPicture, HandlesAtThePictureEdgeAreClipped)
{
    auto project = album(400, 200);
    ZeelGroupPtr g = solidGroup(0, 0, 400, 200, kRed);
    g->hover = true;
    SpreadPtr s = hovered(*project, g);
    const QImage picture = getMouseMovePicture(*s);
    ASSERT_EQ(picture.size(), QSize(400, 200));
    // the corner handle covers -2 … 2: its fill and the right half of its outline show
    EXPECT_EQ(at(picture, 0, 0), QColor(0, 255, 0));
    EXPECT_EQ(at(picture, 2, 0), MarkDrawing::brandColour());
}
