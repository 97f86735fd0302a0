// Thumbnails kept on the spread: reuse, scaling of the last rendering,
// rendering a spread never drawn.
#include "RenderFixtures.h"

#include "render/DesignTimePicture.h"
#include "render/SpreadPicture.h"
#include "render/SpreadThumbnails.h"

#include <gtest/gtest.h>

using namespace RenderFixtures;
using SpreadRender::Thumbnail;

TEST(Thumbnail, NeverRenderedSpreadIsRenderedAtTheThumbnailSize)
{
    PrefsScope prefs;
    auto project = album(2000, 1000);
    SpreadPtr s = spread(*project, QColor(0, 0, 255));
    const QImage thumb = Thumbnail(*s, 170, 115);
    EXPECT_EQ(thumb.size(), QSize(170, 85));
    EXPECT_EQ(at(thumb, 3, 3), QColor(0, 0, 255));
    EXPECT_EQ(at(thumb, 85, 40), QColor(0xB3, 0xB3, 0xB3)); // the gutter line only
    EXPECT_EQ(s->bufferThumbnail.cacheKey(), thumb.cacheKey());
    // the same box again: the very same picture
    EXPECT_EQ(Thumbnail(*s, 170, 115).cacheKey(), thumb.cacheKey());
}

TEST(Thumbnail, KeptWhileOneSideMatchesElseScaledFromTheRendering)
{
    PrefsScope prefs;
    auto project = album(2000, 1000);
    SpreadPtr s = spread(*project, QColor(255, 0, 0));
    ASSERT_FALSE(SpreadRender::getDesignTimePicture(*s, 1000, 500, true, -1).isNull());
    ASSERT_EQ(s->bufferThumbnail.size(), QSize(100, 50));
    const qint64 kept = s->bufferThumbnail.cacheKey();
    EXPECT_EQ(Thumbnail(*s, 100, 80).cacheKey(), kept);

    ASSERT_TRUE(s->buffer.hasAlphaChannel());
    const QImage thumb = Thumbnail(*s, 170, 115);
    EXPECT_EQ(thumb.size(), QSize(170, 85));
    EXPECT_EQ(at(thumb, 85, 40), QColor(255, 0, 0)); // the middle of the picture
    // the working picture is kept in its masked form
    EXPECT_FALSE(s->buffer.hasAlphaChannel() && s->buffer.format() == QImage::Format_ARGB32_Premultiplied);
}
