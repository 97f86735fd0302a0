#include "support/Patience.h"
#include "TinyAlbum.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include "output/WindowZeelProgress.h"
#include "output/ZeelDriver.h"
#include "output/ZeelThread.h"
#include "prefs/Preferences.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/controls/DesktopOpen.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>

#include <atomic>

namespace {

ZeelJob tinyJob(const QString& root)
{
    ZeelJob job;
    job.storedMode = "spreads";
    job.safeName = "Trip";
    job.zeelFolder = QDir(root).filePath("Trip Zeeled!");
    job.desktopZeelFolder = QDir(root).filePath("Desktop/Trip Zeeled!");
    job.width = 30;
    job.height = 10;
    return job;
}

// How many pixels of `area` in the window's picture differ from the
// buttons' own background: 0 for a button that shows no picture.
int drawnPixels(const QImage& shot, const QRect& area)
{
    int drawn = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            drawn += shot.pixelColor(x, y) != QColor(0xE6, 0xE6, 0xE6);
    return drawn;
}

QImage picture(QWidget* window)
{
    QImage shot = window->grab().toImage();
    shot.setDevicePixelRatio(1.0);
    return shot.scaled(window->size()); // window points, whatever the display scale
}

// Polls like the window's timer until the run is over.
void runToEnd(ZeelDriver& driver)
{
    while (driver.running() || (driver.thread() && !driver.thread()->progress.done()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    driver.tick();
}

} // namespace

TEST(ZeelDriver, RunWithoutWarningsEndsInTheDoneView)
{
    QTemporaryDir dir;
    ZeelDriver driver;
    QString keptMode, folder;
    driver.onFinished = [&](const QString& mode, const QString& f) {
        keptMode = mode;
        folder = f;
    };
    driver.tick(); // before the first run: nothing, no window
    ZeelJob job = tinyJob(dir.path());
    job.startRightEndLeft = true;
    ASSERT_TRUE(driver.start(nullptr, job, std::make_unique<TinyAlbum>(2)));
    WindowZeelProgress* window = driver.window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->runOver());
    runToEnd(driver);

    EXPECT_EQ(keptMode, "spreads");
    EXPECT_EQ(folder, job.zeelFolder);
    EXPECT_EQ(window->ZSLabelHeading1()->text(), "Zeeling is complete. Whoop whoop!");
    EXPECT_EQ(window->height(), 226);
    EXPECT_EQ(window->Listbox1()->count(), 0);
    EXPECT_EQ(window->ZSButtonPictureOpenFiles()->geometry(), QRect(380, 136, 120, 33));
    EXPECT_EQ(window->zeelFolder, job.zeelFolder);

    QString opened;
    window->openFolder = [&](const QString& f) { opened = f; };
    emit window->ZSButtonPictureOpenFiles()->Action();
    EXPECT_EQ(opened, job.zeelFolder);
    EXPECT_FALSE(window->isVisible()); // the done view closes after opening
}

TEST(ZeelDriver, OpenFilesOnADesktopWithoutALauncherGivesTheFolderToOpenByHand)
{
    QTemporaryDir dir;
    ScriptedAnswers answers;
    DesktopOpen::setOpener([](const QUrl&) { return false; });
    ZeelDriver driver;
    const ZeelJob job = tinyJob(dir.path());
    ASSERT_TRUE(driver.start(nullptr, job, std::make_unique<TinyAlbum>(1)));
    runToEnd(driver);
    emit driver.window()->ZSButtonPictureOpenFiles()->Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{DesktopOpen::notOpenedText(QUrl::fromLocalFile(job.zeelFolder))});
    EXPECT_TRUE(answers.askedTexts().value(0).endsWith(QDir::toNativeSeparators(job.zeelFolder)));
    DesktopOpen::setOpener({});
}

TEST(ZeelDriver, WarningsViewListsTheMissingPhotosFirstAndCopiesThem)
{
    QTemporaryDir dir;
    ZeelDriver driver;
    auto album = std::make_unique<TinyAlbum>(2);
    album->partlyPrepared = {1};
    album->missingImage = {0};
    ASSERT_TRUE(driver.start(nullptr, tinyJob(dir.path()), std::move(album)));
    runToEnd(driver);

    WindowZeelProgress* window = driver.window();
    ASSERT_EQ(window->Listbox1()->count(), 2);
    EXPECT_EQ(window->Listbox1()->item(0)->text(), "File not found: /nowhere/missing0.jpg");
    EXPECT_TRUE(window->Listbox1()->item(1)->text().startsWith("Zeel Error! : We could not fully process Spread 2."));
    // Not "complete" over spreads that are not whole: how many are.
    EXPECT_EQ(window->ZSLabelHeading1()->text(), "Zeeling is complete: 0 of 2 spreads are whole. Please see the warnings!");
    EXPECT_EQ(window->height(), 387);
    EXPECT_EQ(window->Listbox1()->geometry(), QRect(100, 123, 400, 151));
    EXPECT_EQ(window->ZSButtonPictureOpenFiles()->pos(), QPoint(380, 294));
    EXPECT_EQ(window->ZSButtonPictureClose()->pos(), QPoint(240, 294));
    EXPECT_EQ(window->LabelCopy()->pos(), QPoint(100, 294));
    // The heading wraps; every line shows and none covers the status line.
    const ZSLabelHeading* heading = window->ZSLabelHeading1();
    EXPECT_GE(heading->height(), heading->heightForWidth(heading->width()));
    EXPECT_LE(heading->geometry().bottom(), 62 + 20);

    window->copyWarnings();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              window->Listbox1()->item(0)->text() + "\n" + window->Listbox1()->item(1)->text() + "\n");

    QString opened;
    window->openFolder = [&](const QString& f) { opened = f; };
    emit window->ZSButtonPictureOpenFiles()->Action();
    EXPECT_EQ(opened, window->zeelFolder);
    EXPECT_TRUE(window->isVisible()); // the warnings stay readable
    bool tipAsked = false;
    window->onClosed = [&] { tipAsked = true; };
    emit window->ZSButtonPictureClose()->Action();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(tipAsked);
}

TEST(ZeelDriver, CancelEndsTheRunAndTheWindowCanBeClosed)
{
    QTemporaryDir dir;
    ZeelDriver driver;
    auto album = std::make_unique<TinyAlbum>(5);
    ZeelDriver* d = &driver;
    album->onRender = [d](int index) {
        if (index == 0)
            d->cancel();
    };
    ASSERT_TRUE(driver.start(nullptr, tinyJob(dir.path()), std::move(album)));
    // A second press while the run is followed is refused.
    EXPECT_FALSE(driver.start(nullptr, tinyJob(dir.path()), std::make_unique<TinyAlbum>(1)));
    runToEnd(driver);
    EXPECT_EQ(driver.thread()->progress.outcome(), ZeelProgress::Outcome::Cancelled);
    EXPECT_TRUE(driver.window()->runOver());
    EXPECT_EQ(driver.window()->ZSLabelHeading1()->text(), "Zeeling was cancelled.");
    EXPECT_GE(driver.window()->Listbox1()->count(), 1);
}

// Escape is the button the window shows: Cancel while the run goes on (the
// window stays and ends in the cancelled view), Close once it is over.
TEST(ZeelDriver, EscapeIsCancelWhileTheRunGoesOnAndCloseOnceItIsOver)
{
    QTemporaryDir dir;
    ZeelDriver driver;
    auto album = std::make_unique<TinyAlbum>(5);
    std::atomic<bool> pressed{false};
    album->onRender = [&pressed](int index) {
        // The first spread waits for the key, so the run is still going.
        QElapsedTimer waited;
        waited.start();
        while (index == 0 && !pressed && waited.elapsed() < 10000)
            QThread::yieldCurrentThread();
    };
    ASSERT_TRUE(driver.start(nullptr, tinyJob(dir.path()), std::move(album)));
    QPointer<WindowZeelProgress> window = driver.window();
    ASSERT_TRUE(window);
    QTest::keyClick(window, Qt::Key_Escape);
    pressed = true;
    EXPECT_TRUE(window->isVisible()) << "the running view stays";
    runToEnd(driver);
    EXPECT_EQ(driver.thread()->progress.outcome(), ZeelProgress::Outcome::Cancelled);
    ASSERT_TRUE(window && window->runOver());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }, Patience::kMs));
}

TEST(ZeelDriver, PressCounter)
{
    TempHome home;
    Preferences prefs;
    const struct {
        const char* stored;
        qint64 expected;
    } cases[] = {{nullptr, 1}, {"41", 42}, {"2.5", 3}, {"abc", 1}};
    for (const auto& c : cases) {
        if (c.stored)
            prefs.setValue("ZeelButtonCounter", c.stored);
        ZeelDriver::countPress(prefs);
        EXPECT_EQ(prefs.getValue("ZeelButtonCounter").toLongLong(), c.expected) << (c.stored ? c.stored : "absent");
    }
}

TEST(ZeelDriver, ButtonsShowTheirPicturesBeforeThePointerComes)
{
    // No pointer ever passes over the window: every button shown must still
    // draw its picture, in the running view and in both end views.
    QTemporaryDir dir;
    for (bool warnings : {false, true}) {
        SCOPED_TRACE(warnings);
        ZeelDriver driver;
        auto album = std::make_unique<TinyAlbum>(1);
        if (warnings)
            album->missingImage = {0};
        ASSERT_TRUE(driver.start(nullptr, tinyJob(dir.path()), std::move(album)));
        WindowZeelProgress* window = driver.window();
        EXPECT_GT(drawnPixels(picture(window), window->ZSButtonPictureCancel()->geometry()), 50);
        runToEnd(driver);
        QList<QWidget*> buttons{window->ZSButtonPictureOpenFiles()};
        if (warnings)
            buttons << window->ZSButtonPictureClose();
        const QImage shot = picture(window);
        for (QWidget* button : buttons) {
            ASSERT_TRUE(button->isVisible());
            EXPECT_GT(drawnPixels(shot, button->geometry()), 50) << button->geometry().x();
        }
    }
}

TEST(ZeelDriver, EndViewsNameTheFolderTheFilesWentTo)
{
    QTemporaryDir dir;
    const ZeelJob job = tinyJob(dir.path());
    for (bool warnings : {false, true}) {
        SCOPED_TRACE(warnings);
        ZeelDriver driver;
        auto album = std::make_unique<TinyAlbum>(1);
        if (warnings)
            album->missingImage = {0};
        ASSERT_TRUE(driver.start(nullptr, job, std::move(album)));
        WindowZeelProgress* window = driver.window();
        EXPECT_FALSE(window->LabelFolder()->isVisible());
        runToEnd(driver);

        QLabel* line = window->LabelFolder();
        ASSERT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), "Output folder: " + QDir::toNativeSeparators(job.zeelFolder));
        EXPECT_EQ(line->toolTip(), QDir::toNativeSeparators(job.zeelFolder));
        // Inside the window, under every button.
        EXPECT_TRUE(window->rect().contains(line->geometry()));
        for (QWidget* button : {window->ZSButtonPictureOpenFiles(), window->ZSButtonPictureClose()}) {
            if (button->isVisible()) {
                EXPECT_GT(line->y(), button->geometry().bottom());
            }
        }
    }
}

TEST(ZeelDriver, LongFolderPathsAreShortenedInTheMiddle)
{
    QTemporaryDir dir;
    ZeelJob job = tinyJob(dir.path());
    job.zeelFolder = QDir(dir.path()).filePath(QString(20, 'd') + "/" + QString(60, 'e') + "/" + QString(40, 'f')
                                               + "/Trip Zeeled!");
    ZeelDriver driver;
    ASSERT_TRUE(driver.start(nullptr, job, std::make_unique<TinyAlbum>(1)));
    runToEnd(driver);
    QLabel* line = driver.window()->LabelFolder();
    EXPECT_TRUE(line->text().startsWith("Output folder: "));
    EXPECT_TRUE(line->text().endsWith("Trip Zeeled!"));
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
    EXPECT_EQ(line->toolTip(), QDir::toNativeSeparators(job.zeelFolder));
}

TEST(ZeelDriver, RunThatCouldNotMakeItsPdfEndsAsAFailure)
{
    QTemporaryDir dir;
    ZeelJob job = tinyJob(dir.path());
    job.pdf = true;
    QDir().mkpath(QDir(job.zeelFolder).filePath("Trip 02pdf#Zeel#.jpg"));
    ZeelDriver driver;
    ASSERT_TRUE(driver.start(nullptr, job, std::make_unique<TinyAlbum>(2)));
    runToEnd(driver);

    WindowZeelProgress* window = driver.window();
    EXPECT_EQ(window->ZSLabelHeading1()->text(), "Zeeling failed! The PDF was not made.");
    QStringList rows;
    for (int row = 0; row < window->Listbox1()->count(); ++row)
        rows << window->Listbox1()->item(row)->text();
    EXPECT_EQ(rows, QStringList({"Folvane could not write Spread 2: " + qt_error_string(EISDIR) + ".",
                                 "The PDF \"Trip.pdf\" was not made: not every page could be written. Please check the "
                                 "lines above and zeel again."}));
    EXPECT_TRUE(window->ZSButtonPictureClose()->isVisible());
}

// A run that left no file of its own offers no folder to open: Open Files
// is not shown and a double-click on the list opens nothing. One that wrote
// some of its spreads still offers it.
TEST(ZeelDriver, ARunThatWroteNothingOffersNoFolderToOpen)
{
    const struct {
        const char* name;
        bool pdf;
        QStringList taken; // names in the run's folder taken by folders
        bool filesMade;
    } cases[] = {
        {"the PDF not made", true, {"Trip 02pdf#Zeel#.jpg"}, false},
        {"no spread written", false, {"Trip 01.jpg", "Trip 02.jpg"}, false},
        {"one of two spreads written", false, {"Trip 02.jpg"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ZeelJob job = tinyJob(dir.path());
        job.pdf = c.pdf;
        for (const QString& name : c.taken)
            QDir().mkpath(QDir(job.zeelFolder).filePath(name));
        ZeelDriver driver;
        ASSERT_TRUE(driver.start(nullptr, job, std::make_unique<TinyAlbum>(2)));
        runToEnd(driver);
        WindowZeelProgress* window = driver.window();
        ASSERT_EQ(driver.thread()->progress.outcome(), ZeelProgress::Outcome::Failed);
        QString opened;
        window->openFolder = [&](const QString& f) { opened = f; };
        EXPECT_EQ(window->ZSButtonPictureOpenFiles()->isVisible(), c.filesMade);
        EXPECT_TRUE(window->ZSButtonPictureClose()->isVisible());
        ASSERT_GT(window->Listbox1()->count(), 0);
        emit window->Listbox1()->itemDoubleClicked(window->Listbox1()->item(0));
        EXPECT_EQ(opened, c.filesMade ? job.zeelFolder : QString());
        if (!c.filesMade) { // Close stands where Open Files would have
            EXPECT_EQ(window->ZSButtonPictureClose()->pos(), QPoint(380, 294));
        }
    }
}
