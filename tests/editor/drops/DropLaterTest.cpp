// A drop is taken in by its event and handled from the event loop once no
// drag the program started runs: never inside the drag or the event that
// took it in (the platform goes on with the window after both), and never
// once its editor has gone.
#include "editor/drops/DropLater.h"
#include "support/DropsHandled.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

TEST(DropLater, ADropIsHandledFromTheEventLoopOnceTheDragHasEndedAndNeverWithoutItsEditor)
{
    int handled = 0;
    QObject editor;
    {
        const DropLater::DragRunning drag;
        DropLater::take(&editor, [&] { ++handled; });
        QCoreApplication::processEvents();
        EXPECT_EQ(handled, 0) << "handled inside the drag";
        EXPECT_EQ(DropLater::underWay(), 1);
    }
    EXPECT_EQ(handled, 0) << "handled as the drag returned, not from the event loop";
    ASSERT_TRUE(waitForDropsHandled());
    EXPECT_EQ(handled, 1);

    // Without a drag of the program's own: from the event loop all the same.
    DropLater::take(&editor, [&] { ++handled; });
    EXPECT_EQ(handled, 1);
    ASSERT_TRUE(waitForDropsHandled());
    EXPECT_EQ(handled, 2);

    auto gone = std::make_unique<QObject>();
    DropLater::take(gone.get(), [&] { ++handled; });
    gone.reset();
    ASSERT_TRUE(waitForDropsHandled());
    EXPECT_EQ(handled, 2) << "handled for an editor that had gone";
}
