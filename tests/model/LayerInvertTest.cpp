// Transposition of layer frames.
#include "model/LayerInvert.h"

#include <gtest/gtest.h>

TEST(LayerInvert, SwapsFramesInPlaceAndTwiceRestores)
{
    LayerPtr a = Layer::create();
    a->left = 10;
    a->top = 20;
    a->Width = 300;
    a->Height = 200;
    a->pictureCropWidth = 77;
    LayerPtr square = Layer::create();
    square->left = square->top = 5;
    square->Width = square->Height = 40;
    LayerList layers{a, square};

    LayerList& result = ModuleImage::Invert(layers);
    EXPECT_EQ(&result, &layers);
    EXPECT_EQ(a->left, 20);
    EXPECT_EQ(a->top, 10);
    EXPECT_EQ(a->Width, 200);
    EXPECT_EQ(a->Height, 300);
    EXPECT_EQ(a->pictureCropWidth, 77);
    EXPECT_EQ(square->left, 5);
    EXPECT_EQ(square->Width, 40);

    ModuleImage::Invert(layers);
    EXPECT_EQ(a->left, 10);
    EXPECT_EQ(a->Width, 300);

    LayerList empty;
    EXPECT_TRUE(ModuleImage::Invert(empty).isEmpty());
}
