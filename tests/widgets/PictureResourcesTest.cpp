#include "widgets/PictureResources.h"

#include <gtest/gtest.h>

TEST(PictureResources, NamedPicturesAndTheirDoubleVariantsAreShared)
{
    const QImage knob = PictureResources::picture(QStringLiteral("knob"));
    ASSERT_EQ(knob.size(), QSize(15, 15)); // the knob's geometry depends on it
    EXPECT_EQ(PictureResources::picture(QStringLiteral("knobx2")).size(), QSize(30, 30));
    EXPECT_EQ(PictureResources::picture(QStringLiteral("knob")).cacheKey(), knob.cacheKey());
    EXPECT_EQ(PictureResources::picture(QStringLiteral("dropdownlight")).height(), 6);
    for (const char* name : {"knobtop", "knobbottom", "colorpicker", "greyok", "greycancel", "greyyes", "greyno"})
        EXPECT_FALSE(PictureResources::picture(QString::fromLatin1(name)).isNull()) << name;
    EXPECT_TRUE(PictureResources::picture(QStringLiteral("no such picture")).isNull());
    EXPECT_TRUE(PictureResources::picture(QStringLiteral("nosuchx2")).isNull());
}
