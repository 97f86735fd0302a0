#include "ShellFixture.h"

#include "app/shell/FirstRunTipWindow.h"

TEST_F(ShellTest, TipIsShownOnceAndRecordedBeforeItShows)
{
    app.Event_Open();
    app.showTip(500, 300, "Tools Icon", "Get artistic and add text, color blocks etc.", "NE", "", "",
                Globals::FirstRunTip::ToolsIcon);
    ASSERT_TRUE(app.o);
    EXPECT_TRUE(app.o->isVisible());
    EXPECT_EQ(app.o->geometry().size(), QSize(200, 125));
    EXPECT_EQ(Preferences().getValue("firstruntips").toString(), "1024"); // saved at once

    FirstRunTipWindow* first = app.o;
    app.showTip(500, 300, "Tools Icon", "again", "NE", "", "", Globals::FirstRunTip::ToolsIcon);
    EXPECT_EQ(app.o, first);

    // Tip 0 shows every time and records nothing.
    app.showTip(100, 100, "Hello", "Body", "SW", "", "", Globals::FirstRunTip::None);
    EXPECT_NE(app.o, first);
    EXPECT_EQ(app.prefs->getValue("firstruntips").toString(), "1024");

    // A release inside the OK button closes the window; bounds are exclusive.
    FirstRunTipWindow* tip = app.o;
    const QRect ok = tip->buttonRect();
    EXPECT_FALSE(tip->releaseAt(ok.x(), ok.y() + 1));
    EXPECT_TRUE(tip->releaseAt(ok.x() + 1, ok.y() + 1));
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.o && app.o->isVisible());
}
