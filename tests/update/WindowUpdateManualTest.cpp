#include "UpdateFixture.h"
#include "support/DrawnTextCheck.h"

#include "update/WindowUpdateManual.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/controls/DesktopOpen.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>

using SoftwareUpdate::state;

class UpdateWindowTest : public UpdateOpeningTest {};

TEST(UpdateWindowText, VersionLineAndProgress)
{
    EXPECT_EQ(WindowUpdateManual::versionLine(2, 5, 1), "You're running version 2.51");
    EXPECT_EQ(WindowUpdateManual::versionLine(3, 0, 0), "You're running version 3.00");
    EXPECT_EQ(WindowUpdateManual::versionLine(2, 10, 2), "You're running version 2.102");
    struct Case { qint64 bytes, size, percent; };
    for (const Case& c : {Case{29, 100, 28}, Case{57, 100, 56}, Case{1, 3, 33}, Case{999, 1000, 99}, Case{50, 100, 50},
                          Case{110, 100, 110}, Case{5, 0, 0}})
        EXPECT_EQ(WindowUpdateManual::progressPercent(c.bytes, c.size), c.percent) << c.bytes << "/" << c.size;
}

TEST_F(UpdateWindowTest, OkPresentationWhenNothingIsNewer)
{
    serveVersion(versionText(2, 5, 3, "forreal"));
    QPointer<WindowUpdateManual> window = new WindowUpdateManual;
    EXPECT_EQ(window->Label3()->text(), "You're running version 2.53");
    EXPECT_EQ(window->Label1()->text(), "You're all up to date. Good times.");
    EXPECT_EQ(window->Label2()->text(), "");
    EXPECT_FALSE(window->shouldUpdate);
    EXPECT_EQ(window->ZSButtonPicture1()->pictureUp, PictureResources::picture("greyok"));
    EXPECT_TRUE(window->LabelStatus()->isHidden());
    EXPECT_TRUE(window->ZSProgressBar1()->isHidden());
    EXPECT_TRUE(window->Timer1()->isActive());
    EXPECT_EQ(window->Timer1()->interval(), 500);

    window->show();
    window->ZSButtonPicture1_Action(); // OK: closes, tests nothing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(UpdateWindowTest, UpdatePresentationFollowsTheDownload)
{
    serveVersion(versionText(2, 6, 0, "forreal"));
    WindowUpdateManual window;
    EXPECT_TRUE(window.shouldUpdate);
    EXPECT_EQ(window.Label1()->text(), "Looks like you're running behind! You have a free update available for Folvane.");
    EXPECT_EQ(window.ZSButtonPicture1()->pictureUp, PictureResources::picture("greyupdate"));
    EXPECT_FALSE(PictureResources::picture("greyupdate").isNull());
    EXPECT_FALSE(window.LabelStatus()->isHidden());
    EXPECT_FALSE(window.ZSProgressBar1()->isHidden());

    // Complete only when a download made the archive; "downloading" only
    // while one runs.
    const QString none = "No download is under way.";
    struct Case { const char* name; qint64 size; int partial; const char* status; QString line; bool barShown; bool archive = false; };
    const Case cases[] = {
        {"part of it", 100, 29, "started", "Downloading update, 28% completed", true},
        {"size unknown", 0, 12, "started", "Downloading update...", true},
        {"begun, nothing written yet", 100, -1, "started", "Downloading update, 0% completed", true},
        {"larger than told", 100, 110, "started", "Downloading update, 110% completed", true},
        {"as large as told", 100, 100, "started", "Download complete", false},
        {"finished in capitals", 100, -1, "FINISHED", "Download complete", false},
        {"nothing known", 0, -1, "", none, false},
        {"size told, no download", 100, -1, "", none, false},
        {"size unknown, empty file", 0, 0, "", none, false},
        {"archive from before", 0, -1, "", "Download complete", false, true},
    };
    state().currentOnlineVersion.set("260");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(SoftwareUpdate::partialPath("260"));
        QFile::remove(SoftwareUpdate::archivePath("260"));
        if (c.partial >= 0)
            writeFile(SoftwareUpdate::partialPath("260"), QByteArray(c.partial, 'x'));
        if (c.archive)
            writeFile(SoftwareUpdate::archivePath("260"), "zip");
        state().installerFileSize = c.size;
        state().downloadStatus.set(c.status);
        window.Timer1_Action();
        EXPECT_EQ(window.LabelStatus()->text(), c.line);
        EXPECT_EQ(!window.ZSProgressBar1()->isHidden(), c.barShown);
    }
    QFile::remove(SoftwareUpdate::partialPath("260"));
    QFile::remove(SoftwareUpdate::archivePath("260"));

    // Update with no download under way says so, not "still downloading".
    state().downloadStatus.set("");
    window.ZSButtonPicture1_Action();
    state().downloadStatus.set("started");
    window.ZSButtonPicture1_Action();
    EXPECT_EQ(answers.askedTexts(),
              (QStringList{"The update has not been downloaded and no download is under way. Please open Software "
                           "Update again to start it.",
                           "The update is still downloading, won't be too long."}));
}

// A download that failed: the window says why in its progress's place, whole,
// and Update says it again rather than "still downloading".
TEST_F(UpdateWindowTest, AFailedDownloadIsToldInTheWindow)
{
    serveVersion(versionText(2, 6, 0, "forreal"));
    WindowUpdateManual update;
    update.show();
    state().downloadStatus.set("failed");
    state().downloadProblem.set("the server answered with an error (HTTP status 500)");
    update.Timer1_Action();
    const QString line = "The update could not be downloaded: the server answered with an error (HTTP status 500).";
    EXPECT_EQ(update.LabelStatus()->text(), line);
    EXPECT_TRUE(update.ZSProgressBar1()->isHidden());
    EXPECT_TRUE(DrawnTextCheck::faults(&update).isEmpty()) << DrawnTextCheck::faults(&update).join("\n").toStdString();
    update.ZSButtonPicture1_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{line + " Please try again later."});
    EXPECT_EQ(window.timerStarts, 0); // nothing installed
}

// A paid upgrade downloads nothing: the window shows its link, in view and
// clickable, never a download's progress or "complete"; Update opens the
// page.
TEST_F(UpdateWindowTest, PaidUpgradeShowsItsLinkAndNoDownload)
{
    serveVersion(versionText(9, 2, 0, "forreal"));
    QPointer<WindowUpdateManual> window = new WindowUpdateManual;
    window->show();
    EXPECT_TRUE(window->shouldUpdate);
    EXPECT_EQ(window->Label1()->text(),
              "Folvane has an awesome new upgrade, check out the link for more details including pricing.");
    EXPECT_EQ(window->Label2()->text(), "https://maker.test/download/");
    EXPECT_TRUE(window->rect().contains(window->Label2()->geometry())) << "the link is in view";
    EXPECT_TRUE(window->Label2()->isVisible());
    for (int tick = 0; tick < 3; ++tick) {
        window->Timer1_Action();
        EXPECT_TRUE(window->LabelStatus()->isHidden());
        EXPECT_TRUE(window->ZSProgressBar1()->isHidden());
        EXPECT_NE(window->LabelStatus()->text(), "Download complete");
    }
    EXPECT_TRUE(DrawnTextCheck::faults(window).isEmpty()) << DrawnTextCheck::faults(window).join("\n").toStdString();

    // A click on the link opens the page, and so does Update.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), window->Label2()->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), window->Label2()->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->Label2(), &press);
    QCoreApplication::sendEvent(window->Label2(), &release);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://maker.test/download/")});
    window->ZSButtonPicture1_Action();
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(window->isVisible(), false);
    EXPECT_EQ(this->window.timerStarts, 0); // nothing installed
    EXPECT_EQ(this->window.downloads.load(), 0);
    delete window.data();

    // Without a page set, the sentence does not point at a link.
    qputenv("FOLVANE_SETTING_WEBSITEADDRESS", "");
    WindowUpdateManual without;
    EXPECT_EQ(without.Label1()->text(), "Folvane has an awesome new upgrade. No address of its download page is set "
                                        "here (\"websiteAddress\" in settings.conf).");
    EXPECT_LT(without.Label2()->geometry().right(), 0);
    without.WQButtonOk_action();
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(UpdateWindowTest, ReturnIsUpdateAndEscapeIsCancel)
{
    // A paid upgrade: Update opens its page, Cancel only closes.
    serveVersion(versionText(9, 2, 0, "forreal"));
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
        opened.clear();
        QPointer<WindowUpdateManual> window = new WindowUpdateManual;
        window->show();
        QTest::keyClick(window, key);
        EXPECT_FALSE(window && window->isVisible());
        EXPECT_EQ(opened, key == Qt::Key_Return ? QList<QUrl>{QUrl("https://maker.test/download/")} : QList<QUrl>{});
        delete window.data();
    }
}

// Before the check and after one that could not reach the server, the main
// button is Ok, and Return, which presses it, only closes the window.
TEST_F(UpdateWindowTest, WithoutAnUpdateOfferedReturnIsOkAndOnlyCloses)
{
    qputenv("FOLVANE_SETTING_SERVERADDRESS", "");
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "the check could not be made" : "before the check");
        opened.clear();
        QPointer<WindowUpdateManual> window = new WindowUpdateManual(nullptr, {}, false);
        window->show();
        if (checked)
            window->check();
        EXPECT_FALSE(window->shouldUpdate);
        EXPECT_EQ(window->ZSButtonPicture1()->pictureUp, PictureResources::picture("greyok"));
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_FALSE(window && window->isVisible());
        EXPECT_TRUE(opened.isEmpty());
        delete window.data();
    }
}

TEST_F(UpdateWindowTest, UpdateButtonAsksToSaveThenStartsTheInstallTimer)
{
    serveVersion(versionText(2, 6, 0, "forreal"));
    placeArchive("260", UpdatePackageKit::packageZip("2.6.0"));
    struct Case { const char* name; bool albumOpen; bool cancel; int questions; int timerStarts; bool stays; };
    const Case cases[] = {
        {"Cancel", true, true, 1, 0, true},
        {"Save or Don't Save", true, false, 1, 1, false},
        {"no album open", false, false, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.albumOpen = c.albumOpen;
        window.answered = false;
        window.cancelSave = c.cancel;
        window.questions = 0;
        window.timerStarts = 0;
        QPointer<WindowUpdateManual> dialog = new WindowUpdateManual;
        dialog->show();
        ASSERT_TRUE(dialog->shouldUpdate);
        dialog->ZSButtonPicture1_Action();
        EXPECT_EQ(window.questions, c.questions);
        EXPECT_EQ(window.timerStarts, c.timerStarts);
        EXPECT_EQ(window.answered, c.albumOpen && !c.cancel);
        EXPECT_EQ(dialog->isVisible(), c.stays);
        delete dialog.data();
    }
    EXPECT_TRUE(answers.asked().isEmpty());

    // No main window: nothing starts and the window stays.
    windowPresent = false;
    WindowUpdateManual dialog;
    dialog.show();
    dialog.ZSButtonPicture1_Action();
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(UpdateWindowTest, CancelLeavesTheDownloadRunning)
{
    serveVersion(versionText(2, 6, 0, "forreal"));
    std::atomic<bool> release{false};
    UpdateDownloadThread slow([&](const std::atomic<bool>& cancelled) {
        while (!release && !cancelled)
            std::this_thread::yield();
    });
    struct Slow : RecordingWindow {
        UpdateDownloadThread* other = nullptr;
        UpdateDownloadThread* ThreadDownloadUpdate() override { return other; }
    } slowWindow;
    slowWindow.other = &slow;
    updateContext().mainWindow = [&]() -> UpdateWindowHost* { return &slowWindow; };
    {
        WindowUpdateManual dialog;
        dialog.show();
        EXPECT_TRUE(slow.isRunning());
        dialog.ZSButtonCancel_Action();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(slow.isRunning());
    release = true;
    EXPECT_TRUE(slow.waitUntilDone(5000));
}
