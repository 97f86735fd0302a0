// The group record: defaults, identity, copies, derived coordinates and the
// style handed to the template.
#include "GroupFixtures.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace GroupFixtures;

TEST(ZeelGroupRecord, NewGroupHasItsDefaults)
{
    ZeelGroup g;
    EXPECT_TRUE(QRegularExpression("^[0-9a-z]{50}$").match(g.UniqueId).hasMatch()) << g.UniqueId.toStdString();
    EXPECT_FALSE(g.baseLayer);
    EXPECT_FALSE(g.t);
    EXPECT_TRUE(g.transparentMargin);
    EXPECT_EQ(g.currentResizeAnchorX, -1);
    EXPECT_EQ(g.currentResizeAnchorY, -1);
    EXPECT_EQ(g.runtimeRight, -1);
    EXPECT_EQ(g.runtimeBottom, -1);
    EXPECT_TRUE(g.runtimePictureCache.isEmpty());
    EXPECT_EQ(g.width(), 0);
    EXPECT_FALSE(g.drawMaxVert());
    EXPECT_TRUE(g.LayoutCode.isEmpty());
    EXPECT_NE(ZeelGroup().UniqueId, g.UniqueId);
}

TEST(ZeelGroupRecord, DerivedCoordinatesAndCanvasSetters)
{
    ZeelGroup g;
    g.left = 10;
    g.top = 100;
    g.setWidth(101);
    g.setHeight(250);
    EXPECT_EQ(g.Bottom(), 350);
    EXPECT_EQ(g.CenterVertical(), 225);
    EXPECT_EQ(g.CenterHorizontal(), 60.5);
    EXPECT_EQ(g.Right(), 111);
    g.setRunTimeLeft(10.4);
    g.setRunTimeWidth(99.6);
    g.setRunTimeTop(-2.5);
    g.setRunTimeScale(0.5);
    g.setWidth(1234.56);
    EXPECT_EQ(g.runTimeLeft(), 10);
    EXPECT_EQ(g.runTimeWidth(), 100);
    EXPECT_EQ(g.runTimeTop(), -3);
    EXPECT_EQ(g.runTimeScale(), 0.5);
    EXPECT_EQ(g.width(), 1234.56);
}

TEST(ZeelGroupRecord, CopySharesTemplateAndDeepCopiesItems)
{
    ZeelGroupPtr source = group({{300, 200}, {200, 300}}, "1|1", 1000, 12, 2.5);
    source->insideStrokeWidth = 3;
    source->marginColor = Color::rgb(1, 2, 3);
    source->selected = true;
    source->hover = true;
    source->persistMaxPage = true;
    source->mousedownZG = ZeelGroup::create();
    source->setRunTimeLeft(7);
    source->baseLayer->sublayers[0]->left = 33;

    ZeelGroup copy(source.get());
    EXPECT_EQ(copy.UniqueId, source->UniqueId);
    EXPECT_EQ(copy.t.get(), source->t.get());
    EXPECT_EQ(copy.t->borderColor, Color::rgb(1, 2, 3));
    EXPECT_EQ(copy.t->borderWidth, 12);
    EXPECT_EQ(copy.t->insideStrokeWidth, 3.0);
    EXPECT_EQ(copy.t->storedMarginWidth(), 2.5);
    EXPECT_EQ(copy.t->marginWidth(), 3);
    EXPECT_TRUE(copy.selected);
    EXPECT_TRUE(copy.persistMaxPage);
    EXPECT_FALSE(copy.hover);
    EXPECT_FALSE(copy.mousedownZG);
    EXPECT_EQ(copy.runTimeLeft(), 7);
    EXPECT_EQ(copy.LayoutCode, "1|1");

    ASSERT_EQ(copy.baseLayer->sublayers.size(), 2);
    EXPECT_NE(copy.baseLayer.get(), source->baseLayer.get());
    EXPECT_NE(copy.baseLayer->sublayers[0].get(), source->baseLayer->sublayers[0].get());
    EXPECT_EQ(copy.baseLayer->sublayers[0]->left, 33);
    copy.baseLayer->sublayers[0]->left = 1;
    EXPECT_EQ(source->baseLayer->sublayers[0]->left, 33);
    // without clonePictures the copy loads its pictures when asked
    EXPECT_TRUE(copy.baseLayer->sublayers[0]->origPicture().isNull());
}

TEST(ZeelGroupRecord, CopyWithClonePicturesCarriesThem)
{
    ZeelGroupPtr source = group({{300, 200}, {200, 300}}, "1|1", 1000);
    source->clonePictures = true;
    ZeelGroup copy(source.get());
    source->clonePictures = false;
    for (const LayerPtr& item : copy.baseLayer->sublayers)
        EXPECT_FALSE(item->origPicture().isNull());
    EXPECT_FALSE(source->baseLayer->clonePictures);
    for (const LayerPtr& item : source->baseLayer->sublayers)
        EXPECT_FALSE(item->clonePictures);
}

TEST(ZeelGroupRecord, CopyWithoutBaseLayerGetsAnEmptyOne)
{
    ZeelGroup source;
    source.t = std::make_shared<Template>();
    ZeelGroup copy(&source);
    ASSERT_TRUE(copy.baseLayer);
    EXPECT_TRUE(copy.baseLayer->sublayers.isEmpty());
}

TEST(ZeelGroupRecord, LoadFullsizeTemplate)
{
    ZeelGroup g;
    g.t = std::make_shared<Template>();
    g.insideStrokeWidth = 3;
    g.setWidth(1234.5);
    g.margin = 4.4;
    g.border = 7;
    g.strokewidth = 2;
    g.roundedCorner = 9;
    g.overallTransparency = 25;
    g.transparentMargin = false;
    g.strokeColor = Color::rgb(9, 8, 7);
    g.marginColor = Color::rgb(4, 5, 6);
    g.loadFullsizeTemplate();
    EXPECT_EQ(g.t->insideStrokeWidth, 3.0);
    EXPECT_EQ(g.t->maxWidth, 1234.5);
    EXPECT_EQ(g.t->storedMarginWidth(), 4.4);
    EXPECT_EQ(g.t->borderWidth, 7);
    EXPECT_EQ(g.t->strokeWidth, 2);
    EXPECT_EQ(g.t->roundedCorner, 9);
    EXPECT_EQ(g.t->overallTransparency, 25);
    EXPECT_FALSE(g.t->marginTransparency);
    EXPECT_EQ(g.t->strokeColor, Color::rgb(9, 8, 7));
    EXPECT_EQ(g.t->borderColor, Color::rgb(4, 5, 6));
}
