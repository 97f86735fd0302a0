#include "prefs/Preferences.h"
#include "PreferencesTestUtil.h"

#include <QImage>

namespace {
void expectDefaultStyle(const FrameStyleRecord& s)
{
    EXPECT_EQ(s.name, "Unititled");
    EXPECT_EQ(s.borderColor, QColor(Qt::white));
    EXPECT_EQ(s.borderWidth, 10);
    EXPECT_EQ(s.marginWidth, 10);
    EXPECT_TRUE(s.marginAsBordersize);
    EXPECT_EQ(s.maxWidth, 800);
    EXPECT_EQ(s.tabHeight, 80);
    EXPECT_EQ(s.watermarkX, 50);
    EXPECT_EQ(s.lockLeft, -1111);
}
} // namespace

TEST_F(PreferencesTest, FrameStyleRoundTrip)
{
    const QString watermarkPath = home.path() + "/mark.png";
    QImage mark(300, 20, QImage::Format_ARGB32);
    mark.fill(Qt::red);
    ASSERT_TRUE(mark.save(watermarkPath));

    FrameStyleRecord style;
    style.name = "  Wedding ";
    style.borderColor = QColor(10, 20, 30, 128);
    style.maxWidth = 1200;
    style.tabHeight = 12.5;
    style.borderWidth = 7;
    style.marginWidth = 10.6;
    style.marginAsBordersize = false;
    style.maxSizeEnabled = true;
    style.watermarkFile = watermarkPath;
    style.watermarkSize = 5;
    style.watermarkX = 12.5;
    style.watermarkY = 40;
    style.lockRight = 3;
    style.lockTop = 4;
    style.strokeWidth = 2;
    style.insideStrokeWidth = 1;
    style.strokeColor = QColor(200, 100, 0);
    style.imageEdgePicturePath = "/edges/soft.png";
    style.patternPicturePath = "/patterns/linen.png";
    style.roundedCorner = 6;
    {
        Preferences prefs;
        prefs.setValueTemplate(style);
        EXPECT_EQ(prefs.preferenceItemNamesList().first(), "Weddingname");
        EXPECT_EQ(prefs.preferenceItemNamesList().size(), 21);
        prefs.save();
    }
    Preferences prefs;
    const FrameStyleRecord back = prefs.getTemplate("wedding");
    EXPECT_EQ(back.name, "Wedding");
    EXPECT_EQ(back.borderColor, style.borderColor);
    EXPECT_EQ(back.maxWidth, 1200);
    EXPECT_EQ(back.tabHeight, 12.5);
    EXPECT_EQ(back.borderWidth, 7);
    EXPECT_EQ(back.marginWidth, 11); // rounded on the way in
    EXPECT_FALSE(back.marginAsBordersize);
    EXPECT_TRUE(back.maxSizeEnabled);
    EXPECT_EQ(back.watermarkFile, watermarkPath);
    EXPECT_EQ(back.watermark.width(), 300);
    EXPECT_EQ(back.watermarkSize, 300); // below 10: the picture's width
    EXPECT_EQ(back.watermarkX, 12.5);
    EXPECT_EQ(back.watermarkY, 40);
    EXPECT_EQ(back.lockLeft, -1111);
    EXPECT_EQ(back.lockRight, 3);
    EXPECT_EQ(back.lockTop, 4);
    EXPECT_EQ(back.lockBottom, -1111);
    EXPECT_EQ(back.strokeWidth, 2);
    EXPECT_EQ(back.insideStrokeWidth, 1);
    EXPECT_EQ(back.strokeColor, style.strokeColor);
    EXPECT_EQ(back.imageEdgePicturePath, "/edges/soft.png");
    EXPECT_EQ(back.patternPicturePath, "/patterns/linen.png");
    EXPECT_EQ(back.roundedCorner, 6);
    EXPECT_EQ(prefs.getMaxTemplateSize(), 1200);
    EXPECT_EQ(prefs.OLDgetSavedTemplateNames(), QStringList{"Wedding"});

    prefs.DeleteTemplate(back);
    expectDefaultStyle(prefs.getTemplate("Wedding"));
    EXPECT_TRUE(prefs.preferenceItemNamesList().isEmpty());
}

TEST_F(PreferencesTest, FrameStyleMissingFieldsReadAsTheirDefaults)
{
    Preferences prefs;
    expectDefaultStyle(prefs.getTemplate("never stored"));
    prefs.setValue("Blankname", "   ");
    expectDefaultStyle(prefs.getTemplate("Blank"));

    prefs.setValue("Sparsename", "Sparse");
    prefs.setValue("SparseborderWidth", "9");
    prefs.setValue("SparsemarginAsBordersize", "false");
    prefs.setValue("SparsewatermarkPosition", "30");
    prefs.setValue("SparsewatermarkSize", "5");
    prefs.setValue("SparselockLeft", "1");
    prefs.setValue("SparselockRight", "2");
    prefs.setValue("SparselockTop", "-1111");
    prefs.setValue("Sparsewatermark", home.path() + "/missing.png");
    const FrameStyleRecord s = prefs.getTemplate("Sparse");
    EXPECT_EQ(s.marginWidth, 9);
    EXPECT_TRUE(s.marginAsBordersize);
    EXPECT_EQ(s.borderColor, QColor(Qt::black));
    EXPECT_EQ(s.strokeColor, QColor(Qt::black));
    EXPECT_EQ(s.watermarkX, 30);
    EXPECT_EQ(s.watermarkY, 0);
    EXPECT_EQ(s.watermarkSize, 5); // no readable picture
    EXPECT_TRUE(s.watermark.isNull());
    EXPECT_EQ(s.watermarkFile, home.path() + "/missing.png");
    EXPECT_EQ(s.lockLeft, -1111); // the right lock wins
    EXPECT_EQ(s.lockRight, 2);
    EXPECT_EQ(s.lockTop, -1111);
    EXPECT_EQ(s.lockBottom, -1111);
    EXPECT_FALSE(s.maxSizeEnabled);
}

TEST_F(PreferencesTest, RetiredBuiltInStylesAreRemoved)
{
    Preferences prefs;
    prefs.DeleteOldTemplates(); // nothing to remove
    prefs.setValue("White Bordername", "White Border");
    prefs.setValue("Black TabmaxWidth", "900");
    prefs.setValue("White Tab", "x");
    prefs.setValue("Kept", "y");
    prefs.DeleteOldTemplates();
    EXPECT_EQ(prefs.preferenceItemNamesList(), QStringList{"Kept"});
    EXPECT_EQ(prefs.getMaxTemplateSize(), 0);
    EXPECT_TRUE(prefs.getSavedTemplateNamesOld().isEmpty());
}
