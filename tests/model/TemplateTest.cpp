// The group style template: defaults, accessors, watermark and copies.
#include "model/Template.h"

#include <gtest/gtest.h>

TEST(Template, NewTemplateHasTheInitialValues)
{
    Template t;
    EXPECT_EQ(t.borderColor, Color::rgb(0, 0, 0, 255));
    EXPECT_TRUE(t.marginTransparency);
    EXPECT_EQ(t.strokeColor, Color::rgb(255, 255, 255, 0));
    for (double lock : {t.lockLeft(), t.lockRight(), t.lockTop(), t.lockBottom()})
        EXPECT_EQ(lock, -1111);
    EXPECT_EQ(t.getWatermarkPositionString(), QStringLiteral("50,50"));
    EXPECT_EQ(t.borderWidth + t.marginWidth() + t.strokeWidth + t.tabHeight + t.insideStrokeWidth
                  + t.roundedCorner + t.overallTransparency + t.maxWidth + t.height,
              0);
    EXPECT_EQ(t.watermarkSize, 0);
    EXPECT_TRUE(t.name().isEmpty());
    EXPECT_TRUE(t.patternPicturePath.isEmpty());
    EXPECT_TRUE(t.watermark().isNull());
    EXPECT_TRUE(t.watermarkFile.isEmpty());
}

TEST(Template, OppositeLocksExcludeEachOther)
{
    Template t;
    t.setLockLeft(20);
    t.setLockRight(30);
    EXPECT_EQ(t.lockLeft(), -1111);
    EXPECT_EQ(t.lockRight(), 30);
    t.setLockRight(-1111);
    EXPECT_EQ(t.lockLeft(), -1111);
    EXPECT_EQ(t.lockRight(), -1111);

    t.setLockBottom(5);
    t.setLockTop(-1111); // unsetting changes nothing else
    EXPECT_EQ(t.lockBottom(), 5);
    t.setLockTop(7);
    EXPECT_EQ(t.lockBottom(), -1111);

    t.setLockRight(12);
    t.setLockLeft(-1110.5); // only exactly -1111 counts as unset
    EXPECT_EQ(t.lockRight(), -1111);
    EXPECT_EQ(t.lockLeft(), -1110.5);
}

TEST(Template, MarginReadsRoundedButIsKeptAsGiven)
{
    Template t;
    t.setMarginWidth(2.5);
    EXPECT_EQ(t.marginWidth(), 3);
    Template copy(&t);
    EXPECT_EQ(copy.storedMarginWidth(), 2.5);
    t.setMarginWidth(-2.5);
    EXPECT_EQ(t.marginWidth(), -3);
}

TEST(Template, NameIsTrimmed)
{
    Template t;
    t.setName(QStringLiteral("  Classic  "));
    EXPECT_EQ(t.name(), QStringLiteral("Classic"));
    Template copy(&t);
    EXPECT_EQ(copy.name(), QStringLiteral("Classic"));
}

TEST(Template, WatermarkComesBackAtItsSize)
{
    QImage landscape(300, 100, QImage::Format_ARGB32);
    landscape.fill(Qt::red);
    Template t;
    t.setWatermark(landscape);
    EXPECT_EQ(t.watermark().cacheKey(), landscape.cacheKey()); // size 0 settles on 300
    EXPECT_EQ(t.watermarkSize, 300);

    t.watermarkSize = 150;
    const QImage first = t.watermark();
    EXPECT_EQ(first.size(), QSize(150, 50));
    EXPECT_NE(t.watermark().cacheKey(), first.cacheKey()); // scaled anew every read

    QImage portrait(100, 300, QImage::Format_ARGB32);
    portrait.fill(Qt::transparent);
    t.setWatermark(portrait);
    const QImage scaled = t.watermark();
    EXPECT_EQ(scaled.size(), QSize(50, 150));
    EXPECT_TRUE(scaled.hasAlphaChannel());
    EXPECT_EQ(qAlpha(scaled.pixel(10, 10)), 0);
}

TEST(Template, CopyEqualsTheSourceExceptTheLayoutHeight)
{
    Template t;
    t.borderColor = Color::rgb(1, 2, 3, 4);
    t.borderWidth = 5;
    t.imageEdgePicturePath = QStringLiteral("/edge.png");
    t.insideStrokeWidth = 6;
    t.setLockLeft(7);
    t.setLockBottom(8);
    t.marginAsBordersize = true;
    t.marginTransparency = false;
    t.maxSizeEnabled = true;
    t.maxWidth = 900;
    t.height = 333;
    t.overallTransparency = 40;
    t.patternPicturePath = QStringLiteral("/pattern.png");
    t.roundedCorner = 9;
    t.runTimeHeight = 10;
    t.runTimeWidth = 11;
    t.strokeColor = Color::rgb(9, 8, 7);
    t.strokeWidth = 12;
    t.tabHeight = 13;
    t.watermarkFile = QStringLiteral("/mark.png");
    t.watermarkX = 12.5;
    t.watermarkY = 80;
    QImage mark(300, 30, QImage::Format_ARGB32);
    mark.fill(Qt::blue);
    t.setWatermark(mark);
    t.watermarkSize = 5;

    Template copy(&t);
    EXPECT_EQ(t.watermarkSize, 300); // settled on the source by reading it
    EXPECT_EQ(copy.watermarkSize, 300);
    EXPECT_EQ(copy.watermark().size(), QSize(300, 30));
    EXPECT_EQ(copy.borderColor, t.borderColor);
    EXPECT_EQ(copy.borderWidth, 5);
    EXPECT_EQ(copy.imageEdgePicturePath, t.imageEdgePicturePath);
    EXPECT_EQ(copy.insideStrokeWidth, 6);
    EXPECT_EQ(copy.lockLeft(), 7);
    EXPECT_EQ(copy.lockRight(), -1111);
    EXPECT_EQ(copy.lockBottom(), 8);
    EXPECT_EQ(copy.lockTop(), -1111);
    EXPECT_TRUE(copy.marginAsBordersize);
    EXPECT_FALSE(copy.marginTransparency);
    EXPECT_TRUE(copy.maxSizeEnabled);
    EXPECT_EQ(copy.maxWidth, 900);
    EXPECT_EQ(copy.height, 0);
    EXPECT_EQ(copy.overallTransparency, 40);
    EXPECT_EQ(copy.patternPicturePath, t.patternPicturePath);
    EXPECT_EQ(copy.roundedCorner, 9);
    EXPECT_EQ(copy.runTimeHeight, 10);
    EXPECT_EQ(copy.runTimeWidth, 11);
    EXPECT_EQ(copy.strokeColor, t.strokeColor);
    EXPECT_EQ(copy.strokeWidth, 12);
    EXPECT_EQ(copy.tabHeight, 13);
    EXPECT_EQ(copy.watermarkFile, t.watermarkFile);
    EXPECT_EQ(copy.getWatermarkPositionString(), t.getWatermarkPositionString());

    Template fromNothing(nullptr);
    EXPECT_EQ(fromNothing.maxWidth, 0);
    EXPECT_TRUE(fromNothing.marginTransparency);
}

TEST(Template, WatermarkPositionTextRoundTrip)
{
    Template t;
    t.watermarkX = 12.5;
    t.watermarkY = 80;
    EXPECT_EQ(t.getWatermarkPositionString(), QStringLiteral("12.5,80"));

    struct Case {
        QString text;
        double x, y;
    };
    const Case cases[] = {
        {QStringLiteral("12.5,80"), 12.5, 80},
        {QStringLiteral("40"), 40, 0},
        {QStringLiteral("abc,7px"), 0, 7},
        {QStringLiteral("1,2,3"), 1, 2},
        {QString(), 0, 0},
    };
    for (const Case& c : cases) {
        Template r;
        r.setWatermarkPositionString(c.text);
        EXPECT_EQ(r.watermarkX, c.x) << c.text.toStdString();
        EXPECT_EQ(r.watermarkY, c.y) << c.text.toStdString();
    }

    t.watermarkX = 1.0 / 3.0;
    Template back;
    back.setWatermarkPositionString(t.getWatermarkPositionString());
    EXPECT_NEAR(back.watermarkX, 1.0 / 3.0, 1e-14);
}
