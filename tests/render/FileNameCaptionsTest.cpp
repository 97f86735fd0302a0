// File-name captions: placement of the box and the text at the images'
// bottom-left corners, items without captions, captions on and off.
#include "RenderFixtures.h"

#include "render/FileNameCaptions.h"
#include "render/SpreadPicture.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace RenderFixtures;

namespace {
// The rows of a column that hold a drawn (not fully transparent) pixel.
std::pair<int, int> drawnRows(const QImage& picture, int x)
{
    int first = -1, last = -1;
    for (int y = 0; y < picture.height(); ++y) {
        if (picture.pixelColor(x, y).alpha() > 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}
} // namespace

TEST(FileNameCaptions, BoxSitsAboveTheBottomLine)
{
    QImage picture(600, 1024, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter g(&picture);
        FileNameCaptions::drawFileNameCaption(g, QStringLiteral("/photos/a.jpg"), 2, 1024);
    }
    EXPECT_EQ(drawnRows(picture, 3), std::make_pair(993, 1022));
    EXPECT_EQ(picture.pixelColor(1, 1000).alpha(), 0);
    const QColor box = picture.pixelColor(4, 995);
    EXPECT_EQ(box.red(), 0);
    EXPECT_NEAR(box.alpha(), 128, 1);

    QPainter g(&picture);
    EXPECT_THROW(FileNameCaptions::drawFileNameCaption(g, QString(), 2, 100), NilObjectException);
}

TEST(FileNameCaptions, LongNameIsCutAtTheScratchPicture)
{
    QImage picture(900, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter g(&picture);
        FileNameCaptions::drawFileNameCaption(g, QStringLiteral("/p/") + QString(200, QLatin1Char('W')), 10, 100);
    }
    EXPECT_GT(picture.pixelColor(509, 80).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(510, 80).alpha(), 0);
}

TEST(FileNameCaptions, EveryImageButTextAndColourItemsInCaptionModes)
{
    auto project = album(1000, 500);
    SpreadPtr s = spread(*project);
    ZeelGroupPtr image = solidGroup(100, 50, 300, 400, QColor(0, 0, 255));
    ZeelGroupPtr colour = solidGroup(600, 50, 300, 400, QColor(0, 0, 255));
    colour->baseLayer->sublayers[0]->ImagePath = QStringLiteral("THISISACOLORLAYER=5");
    s->ZeelGroups << image << colour;

    const QImage plain = SpreadRender::getPicture(*s, 1000, 500, true, -1, 0, false).copy();
    const QImage captioned = SpreadRender::getPicture(*s, 1000, 500, true, -1, 1, false).copy();
    // image at (100, 50), 400 high: its box starts at (102, 419)
    EXPECT_EQ(plain.pixelColor(103, 425), QColor(0, 0, 255));
    EXPECT_NE(captioned.pixelColor(103, 425), QColor(0, 0, 255));
    EXPECT_EQ(captioned.pixelColor(103, 417), QColor(0, 0, 255));
    EXPECT_EQ(captioned.pixelColor(101, 425), QColor(0, 0, 255));
    // the colour item has no caption
    EXPECT_EQ(captioned.pixelColor(603, 425), QColor(0, 0, 255));

    const QImage alone = SpreadRender::getPicture(*s, 1000, 500, true, -1, 2, false);
    EXPECT_GT(alone.pixelColor(103, 425).alpha(), 0);
    EXPECT_EQ(alone.pixelColor(200, 200).alpha(), 0);
    EXPECT_EQ(alone.pixelColor(603, 425).alpha(), 0);
}
