// Files dropped outside every group make new groups placed by the drop zone.
#include "DropFixture.h"

#include "app/PhotoFault.h"
#include "support/PipeInPlace.h"

#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"

#include "editor/drops/NewGroups.h"

struct ZoneCase {
    const char* name;
    QPoint at;              // spread point of the drag and the drop
    int files;
    QString expectedZone;   // as the drag left it
    QList<int> imagesPerGroup;
    QString target;         // "left", "right" or "spread" for the first group
};

class DropZonesTest : public DropFixture, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(DropZonesTest, MakesTheGroupsOfItsZone)
{
    const ZoneCase c = GetParam();
    const QStringList files = images(QStringLiteral("z"), c.files);
    const auto data = filesDrag(files);
    // The spread picture's thirds at 600 and 1200 canvas points.
    spread->spreadRTWidth = 1800;
    dragMove(c.at, *data);
    EXPECT_EQ(spread->dropZone, c.expectedZone);
    drop(c.at, *data);

    ASSERT_EQ(spread->ZeelGroups.size(), c.imagesPerGroup.size());
    QStringList dropped;
    for (qsizetype g = 0; g < c.imagesPerGroup.size(); ++g) {
        const ZeelGroup& group = *spread->ZeelGroups.at(g);
        EXPECT_EQ(group.baseLayer->sublayers.size(), c.imagesPerGroup.at(g));
        // Sized to its page or the spread, each group takes one of its
        // designs (the one nearest that shape).
        ModuleImage::getImageLayouts(c.imagesPerGroup.at(g));
        EXPECT_TRUE(ModuleImage::currentImageLayouts().contains(group.LayoutCode)) << group.LayoutCode.toStdString();
        EXPECT_TRUE(group.selected);
        EXPECT_EQ(group.spreadIndex, g);
        for (const LayerPtr& item : group.baseLayer->sublayers)
            dropped.append(item->ImagePath);
    }
    EXPECT_EQ(dropped, files) << "every file once, in drop order";

    const ZeelGroup& first = *spread->ZeelGroups.first();
    EXPECT_EQ(panel->currentZG, spread->ZeelGroups.first());
    if (c.target == QLatin1String("spread")) {
        EXPECT_TRUE(first.persistMaxSpread);
        EXPECT_TRUE(first.shouldCenterToSpreadAfterPositioning);
        EXPECT_LE(first.width(), W);
        EXPECT_DOUBLE_EQ(first.left, (W - first.width()) / 2);
    } else {
        // Centred on its page by the drop itself, before anything is drawn.
        EXPECT_TRUE(first.persistMaxPage);
        EXPECT_TRUE(first.shouldCenterAfterPositioning);
        EXPECT_LE(first.width(), W / 2);
        EXPECT_TRUE(first.isCentered());
        if (c.target == QLatin1String("left"))
            EXPECT_LE(first.left + first.width(), W / 2);
        else
            EXPECT_GE(first.left, W / 2);
    }
    EXPECT_GE(first.height(), 100);
    EXPECT_LE(first.height(), H);
    EXPECT_TRUE(spread->dropZone.isEmpty());
    EXPECT_EQ(undoLabels(), QStringList{QStringLiteral("Add item to spread")});
    EXPECT_FALSE(panel->inMouseDrop);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, DropZonesTest,
    ::testing::Values(ZoneCase{"EastCoast", {1800, 500}, 3, "east coast", {3}, "right"},
                      ZoneCase{"WestCoast", {100, 500}, 3, "west coast", {3}, "left"},
                      ZoneCase{"Prairies", {1000, 800}, 2, "prairies", {2}, "spread"},
                      ZoneCase{"NorthPrairiesOneFile", {1000, 100}, 1, "north prairies", {1}, "spread"},
                      ZoneCase{"NorthPrairiesFiveFiles", {1000, 100}, 5, "north prairies", {1, 4}, "left"},
                      ZoneCase{"NorthPrairiesNineFiles", {1000, 100}, 9, "north prairies", {2, 7}, "left"},
                      ZoneCase{"OnAThirdLine", {600, 500}, 2, "", {2}, "spread"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropFixture, NorthPrairiesAlternatesTheSmallerShare)
{
    const auto first = filesDrag(images(QStringLiteral("a"), 5));
    dragAndDrop({1000, 100}, *first);
    EXPECT_TRUE(panel->leftSideLast);
    const auto second = filesDrag(images(QStringLiteral("b"), 5));
    dragAndDrop({1000, 100}, *second);
    EXPECT_FALSE(panel->leftSideLast);
    ASSERT_EQ(spread->ZeelGroups.size(), 4);
    EXPECT_EQ(spread->ZeelGroups.at(2)->baseLayer->sublayers.size(), 4);
    EXPECT_EQ(spread->ZeelGroups.at(3)->baseLayer->sublayers.size(), 1);
    EXPECT_EQ(undoLabels().size(), 2);
}

TEST_F(DropFixture, APageWhoseFilesAllFailStillLetsTheOtherPageIn)
{
    QStringList files = images(QStringLiteral("p"), 4);
    files.prepend(unreadable(QStringLiteral("broken.jpg")));
    const auto data = filesDrag(files);
    dragAndDrop({1000, 100}, *data);
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(spread->ZeelGroups.first()->baseLayer->sublayers.size(), 4);
    EXPECT_GE(spread->ZeelGroups.first()->left, W / 2) << "on the right page";
    EXPECT_TRUE(spread->ZeelGroups.first()->isCentered());
    EXPECT_TRUE(panel->leftSideLast);
    EXPECT_EQ(undoLabels().size(), 1);
}

TEST_F(DropFixture, NothingLoadableAddsNothing)
{
    PipeInPlace pipe(dir.filePath(QStringLiteral("pipe.jpg")));
    ASSERT_TRUE(pipe.ok());
    const auto data = filesDrag({unreadable(QStringLiteral("a.jpg")), unreadable(QStringLiteral("b.jpeg")),
                                 dir.filePath(QStringLiteral("gone.jpg")), dir.filePath(QStringLiteral("pipe.jpg"))});
    dragMove({100, 500}, *data);
    const int redraws = panel->drawPreviewCount();
    drop({100, 500}, *data);
    EXPECT_TRUE(spread->ZeelGroups.isEmpty());
    EXPECT_TRUE(undoLabels().isEmpty());
    EXPECT_EQ(panel->drawPreviewCount(), redraws);
    EXPECT_FALSE(panel->inMouseDrop);
    // Each named, with why (after what the strip's import of them said).
    ASSERT_FALSE(answers.askedTexts().isEmpty());
    const QStringList lines = answers.askedTexts().last().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5) << lines.join('|').toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("4 of the 4 photos dropped were not added:"));
    EXPECT_TRUE(lines.at(1).startsWith(dir.filePath(QStringLiteral("a.jpg")) + QStringLiteral(" (")));
    EXPECT_TRUE(lines.at(2).startsWith(dir.filePath(QStringLiteral("b.jpeg")) + QStringLiteral(" (")));
    EXPECT_EQ(lines.at(3), dir.filePath(QStringLiteral("gone.jpg")) + QStringLiteral(" (") +
                               PhotoFaults::cause(PhotoFault::Missing) + QLatin1Char(')'));
    // A pipe under a photo's name is told as the album's opening tells it.
    EXPECT_EQ(lines.at(4), dir.filePath(QStringLiteral("pipe.jpg")) + QStringLiteral(" (") +
                               PhotoFaults::cause(PhotoFault::NotAFile) + QLatin1Char(')'));
    EXPECT_FALSE(pipe.released()) << "the pipe was opened";
}

TEST(LeftShare, SplitsAndAlternates)
{
    struct Case {
        qint64 n;
        bool before;
        qint64 left;
        bool after;
    };
    for (const Case c : {Case{2, false, 1, false}, Case{2, true, 1, true}, Case{3, false, 1, true},
                         Case{5, true, 4, false}, Case{6, false, 1, true}, Case{7, false, 2, true},
                         Case{9, false, 2, true}, Case{10, true, 7, false}, Case{30, false, 9, true},
                         Case{40, false, 13, true}}) {
        bool flag = c.before;
        EXPECT_EQ(NewGroups::leftShare(c.n, flag), c.left) << c.n;
        EXPECT_EQ(flag, c.after) << c.n;
    }
}
