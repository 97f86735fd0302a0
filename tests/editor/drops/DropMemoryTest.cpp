// What a drop holds, and memory that runs out on the GUI thread during one:
// it ends the drop, never the program, with the album as it was.
#include "DropFixture.h"

#include "model/ModuleUndoRedo.h"
#include "model/UndoEditorLink.h"

#include <algorithm>
#include <new>

namespace {
int longerSide(const QImage& picture)
{
    return std::max(picture.width(), picture.height());
}
} // namespace

// A drop of more photos than go on the spread whole holds each at the least
// a cell is drawn from (100 pixels on its longer side) until the canvas has
// decoded it for its cell, not at the eighth its JPEG decodes to (here 200 x
// 150; of a 24-megapixel photo 750 x 500, 1.5 MB): a drop of thousands holds
// megabytes, not gigabytes. A drop of forty or fewer keeps a strip
// thumbnail's size.
TEST_F(DropFixture, ALargeDropHoldsEachPhotoAtTheLeastACellIsDrawnFrom)
{
    for (const int count : {41, 2}) {
        SCOPED_TRACE(count);
        spread->ZeelGroups.clear();
        answers.clear();
        QStringList files;
        for (int i = 0; i < count; ++i)
            files << image(QStringLiteral("large%1-%2.jpg").arg(count).arg(i), 1600, 1200);
        if (count > 40)
            answers.pushYes(); // more than 40 from the strip
        dragAndDrop({100, 500}, *filesDrag(files, true));
        qsizetype photos = 0;
        for (const ZeelGroupPtr& group : spread->ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                ++photos;
                const QImage held = item->origPicture();
                ASSERT_FALSE(held.isNull());
                if (count > 40)
                    EXPECT_LE(longerSide(held), 100) << held.width() << " x " << held.height();
                else
                    EXPECT_GE(longerSide(held), 320) << held.width() << " x " << held.height();
                EXPECT_NEAR(double(held.width()) / held.height(), 4.0 / 3.0, 0.05) << "the photo's shape";
            }
        EXPECT_EQ(photos, count);
    }
}

// Memory that runs out on the GUI thread during a drop (here as the drop
// names the photo it could not read, once everything else is done) ends the
// drop: the album is as it was before it, its undo history too, every photo
// the drop brought is named as not added for want of memory, and the next
// drop goes in.
TEST_F(DropFixture, MemoryThatRunsOutDuringADropLeavesTheAlbumAsItWasAndNamesEveryPhoto)
{
    addGroup(images(QStringLiteral("in"), 2), 100, 100, 800);
    const QStringList before = pathsOf(*spread->ZeelGroups.first());
    const QStringList labelsBefore = undoLabels();
    const qint64 stateBefore = spread->CurrentStateIndex;
    QStringList files = images(QStringLiteral("d"), 3);
    files << unreadable(QStringLiteral("bad.jpg"));
    bool thrown = false;
    answers.onAsked = [&thrown](const Question& q) {
        if (!thrown && q.text.contains(QStringLiteral("not added"))) {
            thrown = true;
            throw std::bad_alloc();
        }
    };
    dragAndDrop(onImage(*spread->ZeelGroups.first(), 0, false), *filesDrag(files, true));
    ASSERT_TRUE(thrown) << "the drop came to naming the photo it could not read";

    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(pathsOf(*spread->ZeelGroups.first()), before);
    EXPECT_EQ(undoLabels(), labelsBefore);
    EXPECT_EQ(spread->CurrentStateIndex, stateBefore);
    const QString told = answers.askedTexts().last();
    EXPECT_TRUE(told.startsWith(QStringLiteral("4 of the 4 photos dropped were not added:"))) << told.toStdString();
    for (const QString& file : files)
        EXPECT_EQ(told.count(QDir::toNativeSeparators(file)), 1) << file.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("not enough memory for its picture"))) << told.toStdString();
    EXPECT_FALSE(panel->inMouseDrop);

    answers.onAsked = nullptr;
    dragAndDrop(onImage(*spread->ZeelGroups.first(), 0, false), *filesDrag(images(QStringLiteral("e"), 1), true));
    EXPECT_EQ(spread->ZeelGroups.first()->itemCount(), 3);
    EXPECT_EQ(undoLabels().size(), labelsBefore.size() + 1);
}

// A drop that ends before it is whole (memory out, as here, or a quit that
// stops it) puts back the undo history it found: an edit undone before the
// drop is still there to redo, and Redo never brings back the drop. The
// drop's own state used to take the undone edit's place.
TEST_F(DropFixture, ADropPutBackKeepsTheEditsUndoneBeforeItToRedo)
{
    const ZeelGroupPtr group = addGroup(images(QStringLiteral("in"), 2), 100, 100, 800);
    panel->addUndoState(QStringLiteral("Beginning State"));
    group->left = 300;
    panel->addUndoState(QStringLiteral("Move"));
    UndoEditorLink::install(std::make_shared<UndoEditor>());
    ModuleUndoRedo::undo(spread.get());
    ASSERT_EQ(spread->ZeelGroups.first()->left, 100);
    const QStringList labelsBefore = undoLabels();
    const qint64 stateBefore = spread->CurrentStateIndex;
    bool thrown = false;
    answers.onAsked = [&thrown](const Question& q) {
        if (!thrown && q.text.contains(QStringLiteral("not added"))) {
            thrown = true;
            throw std::bad_alloc();
        }
    };
    QStringList files = images(QStringLiteral("d"), 2);
    files << unreadable(QStringLiteral("bad.jpg"));
    dragAndDrop(onImage(*spread->ZeelGroups.first(), 0, false), *filesDrag(files, true));
    ASSERT_TRUE(thrown) << "the drop came to naming the photo it could not read";

    EXPECT_EQ(undoLabels().join(" | ").toStdString(), labelsBefore.join(" | ").toStdString());
    EXPECT_EQ(spread->CurrentStateIndex, stateBefore);
    ModuleUndoRedo::redo(spread.get());
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(spread->ZeelGroups.first()->left, 300) << "Redo brought back another state than the undone move";
    EXPECT_EQ(spread->ZeelGroups.first()->itemCount(), 2);
    UndoEditorLink::install(nullptr);
}
