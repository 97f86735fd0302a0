#include "StripFixture.h"

#include "app/AppContext.h"
#include "app/Exceptions.h"

TEST_F(StripFixture, UsedImagesAreMarkedAndHiddenUntilShownAgain)
{
    openPanel();
    const QString used = makeJpeg("used.jpg"), free = makeJpeg("free.jpg");
    importFiles({used, free});
    placeOnSpread({used});
    strip()->updateHideUsedImages = true;
    strip()->drawBuffer();
    EXPECT_TRUE(strip()->markedUsed(cellOf(used)));
    EXPECT_FALSE(strip()->markedUsed(cellOf(free)));
    EXPECT_TRUE(strip()->isUsed(cellOf(used)));
    EXPECT_FALSE(strip()->isUsed(nullptr));

    cellOf(used)->selected = true;
    panel->ImageBrowser1_ContextualMenuAction(strip(), QStringLiteral("Hide Used Images"));
    EXPECT_EQ(prefs->getValue("hideUsedImages").toString(), QStringLiteral("true"));
    EXPECT_TRUE(strip()->hideUsedImages);
    EXPECT_EQ(strip()->shownCells(), (QList<WQCellRef>{cellOf(free)}));
    EXPECT_TRUE(strip()->selectedCells().isEmpty());
    // Hidden cells stay in the strip.
    EXPECT_EQ(strip()->cells.size(), 2);

    panel->ImageBrowser1_ContextualMenuAction(strip(), QStringLiteral("show all images"));
    EXPECT_EQ(prefs->getValue("hideUsedImages").toString(), QStringLiteral("false"));
    EXPECT_EQ(strip()->shownCells().size(), 2);
}

TEST_F(StripFixture, WithoutAnAlbumNothingCountsAsUsedButTheQueryFails)
{
    openPanel();
    const QString path = makeJpeg("x.jpg");
    importFiles({path});
    appContext().currentProject = [] { return static_cast<FolvaneProject*>(nullptr); };
    EXPECT_THROW(strip()->isUsed(cellOf(path)), NilObjectException);
    strip()->updateHideUsedImages = true;
    strip()->drawBuffer();
    EXPECT_FALSE(strip()->markedUsed(cellOf(path)));
}
