#include "app/Exceptions.h"
#include "output/SpreadZeelAlbum.h"

#include <gtest/gtest.h>

TEST(SpreadZeelAlbum, RunsOnSnapshotsWithTheirOwnTemplates)
{
    SpreadPtr original = Spread::create();
    original->Order = 4;
    original->ZeelGroups << ZeelGroup::create();
    original->ZeelGroups[0]->t = std::make_shared<Template>();
    const TemplatePtr editorTemplate = original->ZeelGroups[0]->t;

    QList<Spread*> rendered;
    SpreadZeelAlbum album({original}, [&](Spread& spread, int width, int height) {
        rendered << &spread;
        EXPECT_NE(spread.ZeelGroups[0]->t, editorTemplate); // rendering writes into its own template
        return QImage(width, height, QImage::Format_RGB32);
    });
    ASSERT_EQ(album.spreadCount(), 1);
    EXPECT_EQ(album.spreadName(0), "Spread 5");

    QStringList warnings;
    album.prepareForZeel(0, warnings);
    EXPECT_EQ(album.renderSpread(0, 12, 6).size(), QSize(12, 6));
    ASSERT_EQ(rendered.size(), 1);
    EXPECT_NE(rendered[0], original.get());
    EXPECT_EQ(original->ZeelGroups[0]->t, editorTemplate);

    album.restoreForRuntime(0);
    EXPECT_THROW(album.renderSpread(0, 12, 6), NilObjectException); // the snapshot is gone
}
