// Text boxes as pictures at the rendering's scale, only where they lie on
// the picture, with the editor's frame and resize marks on the boxes that
// ask for them.
#include "RenderFixtures.h"

#include "render/MarkDrawing.h"
#include "render/TextLayerBuffers.h"

#include <gtest/gtest.h>

using namespace RenderFixtures;
using SpreadRender::textBoxPicture;

namespace {
const QColor kBlack(0, 0, 0);
const QSize kLargePicture(30000, 30000);

QImage boxPicture(TextPicture& box, double scale, QSize picture = kLargePicture, bool withBounds = false)
{
    return textBoxPicture(box, box.layOutText(), scale, picture, withBounds);
}

TextPicturePtr lettered(qint64 left, qint64 top, qint64 width, qint64 height)
{
    TextPicturePtr box = textBox(left, top, width, height);
    box->textString = QStringLiteral("Wg Wg Wg Wg Wg\nWg Wg");
    box->fontName = QStringLiteral("DejaVu Sans");
    box->fontSize = 30;
    box->justification = QStringLiteral("Left");
    return box;
}
} // namespace

TEST(TextLayerBuffers, ScaledByCuttingAtTheBoxPlace)
{
    TextPicturePtr box = textBox(100, 60, 401, 100);
    QImage e = boxPicture(*box, 0.5);
    EXPECT_EQ(e.size(), QSize(200, 50));
    EXPECT_EQ(e.offset(), QPoint(50, 30));
    e = boxPicture(*box, 1.0);
    EXPECT_EQ(e.size(), QSize(401, 100));
    EXPECT_EQ(e.offset(), QPoint(100, 60));
    // the smallest picture side holds at any scale before the cut
    EXPECT_EQ(boxPicture(*textBox(0, 0, 20, 20), 0.5).size(), QSize(40, 40));
}

TEST(TextLayerBuffers, BoxTooSmallForTheScaleGivesNoPicture)
{
    EXPECT_TRUE(boxPicture(*textBox(0, 0, 100, 100), 0.001).isNull());
    EXPECT_EQ(boxPicture(*textBox(0, 0, 20000, 20000), 0.001).width(), 20);
}

TEST(TextLayerBuffers, OnlyThePartOnThePictureIsMadeWithTheSamePixels)
{
    TextPicturePtr box = lettered(0, 0, 300, 120);
    const QImage whole = box->DrawTextPicture();
    ASSERT_EQ(whole.size(), QSize(300, 120));
    struct Case {
        QPoint at;       // the box's place on the picture
        QRect expected;  // the part made, in the box's own pixels
    };
    const QSize picture(100, 60);
    const Case cases[] = {
        {QPoint(-30, -20), QRect(30, 20, 100, 60)}, // the picture lies inside the box
        {QPoint(70, 40), QRect(0, 0, 30, 20)},      // the box's corner on the picture's
        {QPoint(-250, 10), QRect(250, 0, 50, 50)},  // its right end on the picture's left
    };
    for (const Case& c : cases) {
        box->left = c.at.x();
        box->top = c.at.y();
        const QImage part = boxPicture(*box, 1.0, picture);
        ASSERT_EQ(part.size(), c.expected.size()) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(part.offset(), c.at + c.expected.topLeft());
        qint64 inked = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const QRgb expected = whole.pixel(c.expected.x() + x, c.expected.y() + y);
                ASSERT_EQ(part.pixel(x, y), expected) << x << "," << y;
                inked += qAlpha(expected) != 0;
            }
        EXPECT_GT(inked, 0) << "the part holds some of the text";
    }
    // a box that lies beside the picture gives nothing
    box->left = 100;
    box->top = 0;
    EXPECT_TRUE(boxPicture(*box, 1.0, picture).isNull());
}

TEST(TextLayerBuffers, FrameAndResizeMarksOnlyWhenAsked)
{
    TextPicturePtr box = textBox(0, 0, 400, 100);
    EXPECT_EQ(at(boxPicture(*box, 0.5), 0, 0).alpha(), 0);

    const QImage e = boxPicture(*box, 0.5, kLargePicture, true);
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

    // A box reaching past the picture's left edge keeps its marks where the
    // whole box has them: the right edge, and no frame at the cut.
    box->left = -100;
    const QImage cut = boxPicture(*box, 0.5, QSize(400, 200), true);
    ASSERT_EQ(cut.width(), 150);
    EXPECT_EQ(cut.offset(), QPoint(0, 0));
    EXPECT_EQ(at(cut, 147, m + 2), kBlack);
    EXPECT_EQ(at(cut, 0, h / 2).alpha(), 0);
}
