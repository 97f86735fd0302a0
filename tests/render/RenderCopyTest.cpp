// A worker renders a copy of the spread: the editor's spread, its groups and
// their styles are not written by it.
#include "RenderFixtures.h"

#include "render/RenderCopy.h"
#include "render/SpreadPicture.h"
#include "prefs/WorkerSettings.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace RenderFixtures;

TEST(RenderCopy, WorkerRenderLeavesTheEditorsSpreadAlone)
{
    GroupFixtures::AlbumScope open(400, 200);
    auto project = album(400, 200);
    SpreadPtr editor = spread(*project);
    ZeelGroupPtr g = solidGroup(20, 20, 100, 100, QColor(255, 0, 0));
    g->margin = 10;
    g->shouldCenterAfterPositioning = true;
    editor->ZeelGroups << g;
    editor->txt << textBox(5000, 10, 100, 100);
    // A thumbnail-sized drawing: it leaves the placement request alone.
    ASSERT_FALSE(SpreadRender::getPicture(*editor, 300, 150, true, -1, 0, false).isNull());
    g->shouldCenterAfterPositioning = true;
    const QImage shown = editor->buffer.copy();
    const double margin = g->t->storedMarginWidth();

    std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*editor);
    ASSERT_NE(copy->ZeelGroups[0]->t, g->t);
    QImage rendered;
    std::thread worker([&, settings = WorkerSettings::now()] {
        const WorkerSettings::StandIn handed(settings);
        // a gallery-sized box: a preview rendering, which repairs and centres
        rendered = SpreadRender::getPicture(*copy, 1024, 1024, true, -1, 0, false).copy();
        RenderCopy::releasePictures(*copy);
    });
    worker.join();

    EXPECT_EQ(rendered.size(), QSize(1024, 512));
    EXPECT_TRUE(copy->buffer.isNull());
    EXPECT_TRUE(copy->ZeelGroups[0]->previewPictureFrame.isNull());
    // the editor's spread is as it was
    EXPECT_EQ(editor->buffer, shown);
    EXPECT_EQ(g->left, 20);
    EXPECT_TRUE(g->shouldCenterAfterPositioning);
    EXPECT_EQ(g->t->storedMarginWidth(), margin);
    EXPECT_EQ(editor->txt[0]->left, 400);
    EXPECT_EQ(copy->ZeelGroups[0]->left, 50); // the copy was centred on its page
}
