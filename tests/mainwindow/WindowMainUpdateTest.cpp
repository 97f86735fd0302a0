// The main window's part of the software update: the Help menu's entry, the
// install timer and the download asked for at start-up.
#include "support/TempHome.h"

#include "app/AppContext.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "prefs/Preferences.h"
#include "update/SoftwareUpdate.h"
#include "update/UpdateDownloadThread.h"
#include "update/WindowUpdateManual.h"
#include "widgets/ZSLabelLight.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class DownloadAskingHost : public WindowMainHost {
public:
    bool isOpeningHandedOverProject() const override { return false; }
    void deleteAutoSave(bool) override {}
    void mainWindowOpened(WindowMain*) override {}
    bool takeRunUpdateDownloader() override { return std::exchange(runDownloader, false); }
    bool runDownloader = true;
};
} // namespace

TEST(WindowMainUpdate, HelpMenuOpensTheUpdateWindowAndTheTimerWaits)
{
    TempHome home;
    Preferences prefs;
    Preferences* saved = appContext().prefs;
    appContext().prefs = &prefs;
    qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
    {
        DownloadAskingHost host;
        WindowMain window(&host);
        window.show();
        for (int i = 0; i < 4000 && !window.startupDone(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(window.startupDone());
        EXPECT_FALSE(host.runDownloader) << "the opening took the request for the download";
        ASSERT_NE(window.ThreadDownloadUpdate(), nullptr);
        EXPECT_TRUE(window.ThreadDownloadUpdate()->waitUntilDone(5000));

        EXPECT_FALSE(window.TimerUpdate()->isActive());
        EXPECT_TRUE(window.TimerUpdate()->isSingleShot());
        EXPECT_EQ(window.TimerUpdate()->interval(), 50);

        QAction* entry = window.HelpSoftwareUpdate();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text(), "Software Update...");
        EXPECT_TRUE(window.HelpMenu()->actions().contains(entry));
        entry->trigger();
        const auto opened = window.findChildren<WindowUpdateManual*>();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened[0]->isVisible());
        EXPECT_FALSE(opened[0]->shouldUpdate);
        EXPECT_EQ(opened[0]->Label1()->text(), QStringLiteral("We couldn't check for updates: no server address is "
                                                              "set (\"serverAddress\" in settings.conf)."));
        entry->trigger();
        EXPECT_EQ(window.findChildren<WindowUpdateManual*>().size(), 2) << "a new window each time";
    }
    appContext().prefs = saved;
    SoftwareUpdate::resetState();
}
