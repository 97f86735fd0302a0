// The dialogs' rules without windows: text-box placement and widths, the
// largest font size, the unit conversions and field texts, the diagram's
// places, and the background crop, pan, zoom and slider geometry.
#include "dialogs/BackgroundCrop.h"
#include "dialogs/GeometryDiagram.h"
#include "dialogs/GeometryUnits.h"
#include "dialogs/TextBoxRules.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TextPicturePtr box(qint64 left, qint64 top, qint64 width, qint64 height)
{
    auto b = std::make_shared<TextPicture>();
    b->left = left;
    b->top = top;
    b->width = width;
    b->height = height;
    return b;
}

// Spread 6000 × 3000; a new box 1000 × 200 unless said.
TEST(TextBoxPlacement, NewBoxIsWidenedCentredAndMovedClearOfOthers)
{
    struct Case {
        const char* name;
        qint64 width;
        qint64 height;
        QList<TextPicturePtr> others;
        qint64 left, top, placedWidth;
    };
    const Case cases[] = {
        {"alone", 1000, 200, {}, 2490, 100, 1020},
        {"odd width", 1001, 200, {}, 2489, 100, 1021},
        {"wider than the spread", 6000, 200, {}, 150, 100, 5700},
        {"beside a box", 1000, 200, {box(2000, 100, 2000, 300)}, 2490, 403, 1020},
        {"touching edges overlap", 1000, 200, {box(0, 0, 6000, 100)}, 2490, 103, 1020},
        {"scan starts again", 1000, 100, {box(0, 500, 6000, 100), box(0, 100, 6000, 350)}, 2490, 603, 1020},
        {"pushed below the page", 1000, 200, {box(0, 0, 6000, 2998)}, 100, 100, 1020},
        {"at the page's edge stays", 1000, 200, {box(0, 0, 6000, 2997)}, 2490, 3000, 1020},
    };
    for (const Case& c : cases) {
        TextPicture b;
        b.width = c.width;
        b.height = c.height;
        TextBoxRules::placeNewBox(b, c.others, 6000, 3000);
        EXPECT_EQ(b.left, c.left) << c.name;
        EXPECT_EQ(b.top, c.top) << c.name;
        EXPECT_EQ(b.width, c.placedWidth) << c.name;
    }
}

TEST(TextBoxPlacement, EditedBoxNeverGrowsPastItsOpeningWidth)
{
    EXPECT_EQ(TextBoxRules::editedBoxWidth(900, 6000, 1000), 918);
    EXPECT_EQ(TextBoxRules::editedBoxWidth(1200, 6000, 1000), 1000);
    EXPECT_EQ(TextBoxRules::editedBoxWidth(7000, 6000, 9000), 6000);
}

TEST(TextBoxSizes, LargestSizeIsTheOneBeforeTheFirstTooWide)
{
    const double W = 6000;
    // width × 1.1, rounded, compared with W: a width equal to W fits.
    EXPECT_EQ(TextBoxRules::largestFontSize([](int) { return 6000.0; }, W), 10);
    EXPECT_EQ(TextBoxRules::largestFontSize([](int s) { return s >= 40 ? 6000.0 : 100.0; }, W), 38);
    EXPECT_EQ(TextBoxRules::largestFontSize([](int) { return 100.0; }, W), 200);
    EXPECT_EQ(TextBoxRules::largestFontSize([](int s) { return s == 12 ? 6000 / 1.1 : 1e9; }, W), 12);
    EXPECT_TRUE(TextBoxRules::offeredSizes(11).isEmpty());
    EXPECT_EQ(TextBoxRules::offeredSizes(13), QList<int>{12});
    EXPECT_EQ(TextBoxRules::offeredSizes(18), (QList<int>{12, 14, 16, 18}));
}

TEST(TextBoxSizes, LineSpacingInItsShortestForm)
{
    EXPECT_EQ(TextBoxRules::lineSpacingText(1), "1");
    EXPECT_EQ(TextBoxRules::lineSpacingText(1.25), "1.25");
    EXPECT_EQ(TextBoxRules::lineSpacingText(1.5), "1.5");
    EXPECT_EQ(TextBoxRules::lineSpacingText(2), "2");
    EXPECT_EQ(TextBoxRules::lineSpacingText(1.1), "1.1");
}

TEST(TextBoxTypeAhead, FirstLetterGoesForwardThenWrapsAround)
{
    const QStringList rows{"Arial", "Tahoma", "times", "Ubuntu", "Tinos"};
    EXPECT_EQ(TextBoxRules::typeAheadRow(rows, 0, 't'), 1);
    EXPECT_EQ(TextBoxRules::typeAheadRow(rows, 1, 't'), 2);
    EXPECT_EQ(TextBoxRules::typeAheadRow(rows, 4, 'T'), 1) << "after the last T the search starts at the top";
    EXPECT_EQ(TextBoxRules::typeAheadRow(rows, 3, 'u'), 3) << "the only U stays selected";
    EXPECT_EQ(TextBoxRules::typeAheadRow(rows, -1, 'a'), 0);
    EXPECT_EQ(TextBoxRules::typeAheadRow(rows, 2, 'z'), -1);
    EXPECT_EQ(TextBoxRules::typeAheadRow({}, -1, 'a'), -1);
}

TEST(GeometryUnits, ConversionsAndTexts)
{
    using namespace GeometryUnits;
    // 600.9 output pixels at 300 dpi, cut to 600 before converting.
    EXPECT_DOUBLE_EQ(calcForUnits("Inches", 300, 600), 2);
    EXPECT_DOUBLE_EQ(calcForUnits("millimetres", 300, 600), 50.8);
    EXPECT_DOUBLE_EQ(calcForUnits("Pixels", 300, 600), 600);
    EXPECT_DOUBLE_EQ(calcForUnits("Inches", 300, 250), 0.83);
    EXPECT_DOUBLE_EQ(calcForUnits("Millimetres", 300, 250), 21.17);
    EXPECT_DOUBLE_EQ(calcForUnits("cm", 300, 250), 0);
    EXPECT_DOUBLE_EQ(calcForPixels("Inches", 300, 2.5), 750);
    EXPECT_DOUBLE_EQ(calcForPixels("Millimetres", 300, 50.8), 600);
    EXPECT_DOUBLE_EQ(calcForPixels("Pixels", 300, 123.4), 123.4);
    EXPECT_DOUBLE_EQ(calcForPixels("", 300, 5), 0);
    EXPECT_EQ(suffix("MILLIMETRES"), "mm");
    EXPECT_EQ(suffix("Inches"), "in");
    EXPECT_EQ(suffix("Pixels"), "px");
    EXPECT_EQ(suffix("Feet"), "");
    EXPECT_EQ(fieldText(0.83), "0.83");
    EXPECT_EQ(fieldText(50.8), "50.8");
    EXPECT_EQ(fieldText(600), "600");
    EXPECT_EQ(fieldText(-10), "-10");
    EXPECT_EQ(fieldText(-0.03), "-0.03");
    EXPECT_EQ(fieldText(-0.001), "0") << "no value is shown as -0";
    EXPECT_EQ(fieldText(calcForUnits("Inches", 300, -1)), "0");
}

TEST(GeometryDiagram, SpreadFittedCentredWithTheGroupInProportion)
{
    const QSize canvas(400, 176);
    EXPECT_EQ(GeometryDiagram::spreadPlace(canvas, 7200, 3600), QRect(94, 35, 212, 106));
    EXPECT_EQ(GeometryDiagram::spreadPlace(canvas, 10800, 3000), QRect(35, 42, 330, 92));
    EXPECT_TRUE(GeometryDiagram::spreadPlace(canvas, 40000, 3000).isEmpty());
    EXPECT_TRUE(GeometryDiagram::spreadPlace(canvas, 0, 3000).isEmpty());
    GeometryDiagramInput input;
    input.albumWidth = 7200;
    input.albumHeight = 3600;
    input.group = QRectF(600, 300, 3000, 3000);
    input.unit = "Inches";
    EXPECT_EQ(GeometryDiagram::groupBox(canvas, input), QRect(112, 44, 88, 88));
    EXPECT_EQ(GeometryDiagram::labelNumber(24), "24");
    EXPECT_EQ(GeometryDiagram::labelNumber(609.6), "609.6");

    QImage picture(canvas, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0xEA, 0xEA, 0xEA));
    QPainter g(&picture);
    input.textColour = QColor(0x42, 0x42, 0x42);
    GeometryDiagram::paint(g, canvas, input);
    g.end();
    EXPECT_EQ(picture.pixelColor(100, 130), QColor(Qt::white)) << "the spread";
    EXPECT_EQ(picture.pixelColor(150, 90), input.textColour) << "the group's box";
    EXPECT_EQ(picture.pixelColor(200, 60), QColor(0xD9, 0xD9, 0xD9)) << "the middle line";
    EXPECT_EQ(picture.pixelColor(74, 50), QColor(0xD9, 0xD9, 0xD9)) << "the height line";
    EXPECT_EQ(picture.pixelColor(20, 100), QColor(0xEA, 0xEA, 0xEA)) << "outside stays the dialog's";
}

TEST(BackgroundCrop, InitialCropHasTheSpreadsShapeAtTopLeft)
{
    EXPECT_FALSE(BackgroundCrop::WidthMaxesOutFirst(2, 1, QSize(1280, 853)));
    EXPECT_EQ(BackgroundCrop::initialCrop(2, 1, QSize(1280, 853)), QRectF(0, 0, 1280, 640));
    EXPECT_TRUE(BackgroundCrop::WidthMaxesOutFirst(2, 1, QSize(1280, 427)));
    EXPECT_EQ(BackgroundCrop::initialCrop(2, 1, QSize(1280, 427)), QRectF(0, 0, 854, 427));
    EXPECT_FALSE(BackgroundCrop::WidthMaxesOutFirst(2, 1, QSize(1280, 640)));
    EXPECT_EQ(BackgroundCrop::initialCrop(2, 1, QSize(1280, 640)), QRectF(0, 0, 1280, 640));
}

TEST(BackgroundCrop, PanFollowsThePointerAndStaysInsideThePicture)
{
    const QRectF start(500, 100, 1000, 500);
    const QSizeF sample(200, 100);
    const QSize picture(2000, 1000);
    EXPECT_EQ(BackgroundCrop::panned(start, 30, 0, sample, picture), QRectF(350, 100, 1000, 500));
    EXPECT_EQ(BackgroundCrop::panned(start, 0, 0, sample, picture), start);
    EXPECT_EQ(BackgroundCrop::panned(start, 1000, 1000, sample, picture), QRectF(0, 0, 1000, 500));
    EXPECT_EQ(BackgroundCrop::panned(start, -1000, -1000, sample, picture), QRectF(1000, 500, 1000, 500));
    const QRectF whole(0, 0, 2000, 1000);
    EXPECT_EQ(BackgroundCrop::panned(whole, 40, -20, sample, picture), whole) << "a whole-picture crop stays";
}

TEST(BackgroundCrop, ZoomFromThePointerAndTheDrawnSlider)
{
    // A 200 × 100 sample in the 400 × 120 canvas: strip (100, 10, 200, 20).
    EXPECT_DOUBLE_EQ(BackgroundCrop::zoomForPointer(150, 100, 200), 100);
    EXPECT_DOUBLE_EQ(BackgroundCrop::zoomForPointer(120, 100, 200), 100);
    EXPECT_DOUBLE_EQ(BackgroundCrop::zoomForPointer(200, 100, 200), 50);
    EXPECT_LE(BackgroundCrop::zoomForPointer(240, 100, 200), 10 + 1e-9);
    struct Case {
        double zoom;
        int fill;
        int knobLeft;
    };
    for (const Case c : {Case{100, 0, 150}, Case{75, 25, 175}, Case{10, 90, 240}}) {
        const BackgroundCrop::SliderGeometry s = BackgroundCrop::slider(QSize(400, 120), QSize(200, 100), c.zoom);
        EXPECT_EQ(s.strip, QRect(100, 10, 200, 20));
        EXPECT_EQ(s.track, QRect(150, 19, 100, 2));
        EXPECT_EQ(s.fillWidth, c.fill) << c.zoom;
        EXPECT_EQ(s.knob, QRect(c.knobLeft, 13, 14, 14)) << c.zoom;
    }
}

} // namespace
