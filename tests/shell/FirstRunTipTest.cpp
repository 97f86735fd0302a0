#include "ShellFixture.h"

#include "widgets/controls/TipOverlay.h"

TEST_F(ShellTest, TipIsShownOnceAndRecordedBeforeItShows)
{
    app.Event_Open();
    app.showTip(500, 300, "Tools Icon", "Get artistic and add text, color blocks etc.", "NE", "", "",
                Globals::FirstRunTip::ToolsIcon);
    ASSERT_TRUE(app.o);
    EXPECT_TRUE(app.o->isVisible());
    EXPECT_EQ(app.o->geometry().size(), QSize(200, 125));
    EXPECT_EQ(Preferences().getValue("firstruntips").toString(), "1024"); // saved at once

    TipOverlay* first = app.o;
    app.showTip(500, 300, "Tools Icon", "again", "NE", "", "", Globals::FirstRunTip::ToolsIcon);
    EXPECT_EQ(app.o, first);

    // Tip 0 shows every time and records nothing.
    app.showTip(100, 100, "Hello", "Body", "SW", "", "", Globals::FirstRunTip::None);
    EXPECT_NE(app.o, first);
    EXPECT_EQ(app.prefs->getValue("firstruntips").toString(), "1024");

    // A release inside the OK button closes the window; bounds are exclusive.
    // The OK button's rectangle: at (150, 72) in the bubble, below the
    // arrow of "SW" there is no offset.
    TipOverlay* tip = app.o;
    EXPECT_EQ(QRect(tip->buttonX, tip->buttonY, tip->buttonWidth, tip->buttonHeight), QRect(150, 72, 40, 20));
    tip->MouseUp(151, 73);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(app.o && app.o->isVisible());
}
