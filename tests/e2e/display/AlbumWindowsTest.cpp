// The windows that follow work on the open album, on a real display with a
// window manager: Change Album Size's window while the album is refitted,
// the image strip's import (its progress line in the editor), Send To
// Pindral, and the save sheet. Each work is held at one of the moments it
// lets the window answer (between two spreads, between two photos), so each
// way of ending its window is taken while the work goes on.
#include "WorkWindowRounds.h"
#include "support/Patience.h"

#include "albums/CCCustomAlbum.h"
#include "albums/WindowResizeAlbum.h"
#include "bridge/CCPindral.h"
#include "bridge/PindralHandOff.h"
#include "bridge/WindowPindral.h"
#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "mainwindow/windowSaving.h"
#include "model/FolvaneProject.h"
#include "proofing/GalvoAccount.h"
#include "proofing/ProofingLogin.h"
#include "proofing/ProofingSetup.h"
#include "proofing/SpreadUploadPictures.h"
#include "support/FakeProofingServer.h"
#include "ui/WorkWindow.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>

#include <sys/stat.h>

namespace {

using namespace WorkWindowRounds;
using ProofingFault = FakeProofingServer::Fault;

// The photographer's part of a path has reached the program (Escape, a
// click, a close of one of the windows), also where the program then
// refuses it.
class PathSeen : public QObject {
public:
    explicit PathSeen(QList<QPointer<QWidget>> windows) : m_windows(std::move(windows))
    {
        qApp->installEventFilter(this);
    }
    ~PathSeen() override { qApp->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            seen = true;
        if (event->type() == QEvent::MouseButtonPress)
            seen = true;
        if (event->type() == QEvent::Close)
            for (const QPointer<QWidget>& window : m_windows)
                seen = seen || (window && watched == window);
        return false;
    }

private:
    QList<QPointer<QWidget>> m_windows;
};

class AlbumWindows : public Fixture {
public:
    // Runs the events, from inside the work that let them run, until the
    // work is let go or `over` holds.
    void hold(const std::function<bool()>& over)
    {
        held = true;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (released || over())
                loop.quit();
        });
        poll.start(5);
        if (!released && !over())
            loop.exec();
    }

    void endRound() override
    {
        if (WindowPindral* pindral = WindowPindral::current())
            pindral->CCPindral1()->spreadWritten = nullptr;
    }

    // Photos of a folder of their own; on the failure's path one of them is
    // an empty file.
    QStringList importPhotos(Path path)
    {
        const QString folder = home.path() + "/Import";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QStringList photos;
        for (int i = 0; i < 4; ++i) {
            photos << QStringLiteral("%1/Photo%2.jpg").arg(folder).arg(i);
            if (path == Path::Failure && i == 2)
                AlbumTestParts::writeTextFile(photos.last(), QString());
            else
                AlbumTestParts::gradientPhoto(400, 300, i + 3).save(photos.last(), "JPEG");
        }
        return photos;
    }

    // A stand-in for Pindral that takes the files and ends.
    QString pindralStandIn()
    {
        const QString path = home.path() + "/pindral";
        QFile script(path);
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\nexit 0\n");
        script.close();
        ::chmod(path.toUtf8().constData(), 0700);
        return path;
    }

    bool held = false;
    std::unique_ptr<PathSeen> paths;
};

bool isHeld(AlbumWindows& test)
{
    return test.held;
}

bool importOver(AlbumWindows&, QWidget* window)
{
    ccZeel* editor = static_cast<WindowMain*>(window)->CCZeel1();
    return !editor->ZSProgressBar1()->isVisible() && !editor->LabelStatus()->isVisible();
}

QWidget* startImport(AlbumWindows& test, Path path)
{
    WindowMain* window = test.openSavedAlbum();
    test.filesToChoose = test.importPhotos(path);
    test.held = false;
    // The import is held once its first photos are on the strip: the strip
    // takes in together the thumbnails decoded meanwhile, so its first
    // progress may count more than one, all four even, before it ends.
    ImageBrowser* strip = window->CCZeel1()->ImageBrowser1();
    QObject::connect(strip, &ImageBrowser::ImageAddedProgress, strip, [&test](qint64 done, qint64) {
        if (done >= 1 && !test.held)
            test.hold([] { return false; });
    });
    QTimer::singleShot(0, window, [window] { window->MenuActionImport(); });
    return window;
}

const std::vector<WindowCase<AlbumWindows>> kWindows = {
    {"Change Album Size's window while the album is refitted",
     [](AlbumWindows& test, Path) -> QWidget* {
         WindowMain* window = test.openSavedAlbum();
         window->refitAnswersEveryMs = 0;
         window->menus()->item(QStringLiteral("FileChangeAlbumSize"))->trigger();
         QPointer<WindowResizeAlbum> dialog = window->findChild<WindowResizeAlbum*>();
         EXPECT_TRUE(dialog) << test.told.join(" | ").toStdString();
         if (!dialog)
             return nullptr;
         CCCustomAlbum* form = dialog->CCCustomAlbum1();
         form->TextFieldWidth()->setTextDefault("4");
         form->TextFieldHeight()->setTextDefault("2");
         form->TextFieldDPI()->setTextDefault("300");
         test.held = false;
         // OK (the question it asks is answered Yes); the refit is held
         // after its first spread until the path has reached the program.
         QTimer::singleShot(0, form, [form] { emit form->ZSButtonPictureOK()->Action(); });
         // Looked for at every turn of the events until the refit is under
         // way (the question before it may come first on a busy machine),
         // which lets them run between its spreads.
         auto* watch = new QTimer(dialog);
         QObject::connect(watch, &QTimer::timeout, window, [&test, window, dialog, watch] {
             if (!window->refittingAlbum())
                 return;
             watch->stop();
             watch->deleteLater();
             test.paths = std::make_unique<PathSeen>(QList<QPointer<QWidget>>{dialog.data(), window});
             test.hold([&test] { return test.paths->seen; });
             test.paths.reset();
         });
         watch->start(0);
         return dialog;
     },
     // Its Cancel clicked while the album is refitted.
     [](AlbumWindows&, QWidget* window) {
         EXPECT_TRUE(RealDisplay::click(static_cast<WindowResizeAlbum*>(window)->CCCustomAlbum1()->ZSButtonPictureCancel()));
     },
     // A refit does not fail part-way.
     {Path::Done, Path::Cancel, Path::Escape, Path::CloseBox, Path::Quit, Path::MainWindowCloseBox},
     {},
     {},
     {},
     // The quit keys pressed in it.
     [](AlbumWindows&, QWidget*) { EXPECT_TRUE(RealDisplay::type("ctrl+q")); },
     isHeld},
    {"the image strip's import",
     startImport,
     {},
     // The import has no Cancel; the main window's close is the quit.
     {Path::Done, Path::Failure, Path::Quit},
     {},
     {},
     importOver,
     {},
     isHeld},
    {"the image strip's import, the main window closed",
     startImport,
     {},
     {Path::Quit},
     {},
     {},
     importOver,
     [](AlbumWindows&, QWidget* window) { RealDisplay::closeAsTheWindowManagerDoes(window); },
     isHeld},
    {"Send To Pindral",
     [](AlbumWindows& test, Path path) -> QWidget* {
         test.openSavedAlbum();
         const QString standIn = test.pindralStandIn();
         QPointer<WindowPindral> window = WindowPindral::showShared();
         CCPindral* panel = window->CCPindral1();
         panel->CCTextFieldSmall1()->setTextDefault(standIn);
         test.held = false;
         const QString album = test.app.wm->currentProject->getSafeProjectName();
         panel->spreadWritten = [&test, window, path, album](int number) {
             if (number != 1)
                 return;
             test.hold([window] {
                 const WorkWindow* work = window ? WorkWindow::of(window) : nullptr;
                 return !window || (work && work->stopping());
             });
             // The next spread's file cannot be written: a folder stands
             // in its place.
             if (path == Path::Failure)
                 for (const QFileInfo& folder : QDir(QDir::tempPath()).entryInfoList(
                          {PindralHandOff::kFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot))
                     if (QDir(folder.absoluteFilePath()).exists(PindralHandOff::fileName(album, 1)))
                         QDir(folder.absoluteFilePath()).mkdir(PindralHandOff::fileName(album, 2));
         };
         QTimer::singleShot(0, panel, [panel] { panel->WQButton3_Action(); });
         return window;
     },
     // Its close button.
     [](AlbumWindows&, QWidget* window) { static_cast<WindowPindral*>(window)->CCPindral1()->WQButton1_Action(); },
     {},
     // A send that could not write a spread leaves the window open.
     [](Path path) { return path == Path::Failure; },
     [](AlbumWindows&, QWidget* window) { return !static_cast<WindowPindral*>(window)->CCPindral1()->isSending(); },
     {},
     {},
     isHeld},
};

TEST_F(AlbumWindows, EveryWindowThatFollowsWorkOnTheAlbumEndsOnEveryPath)
{
    runRounds<AlbumWindows>(*this, kWindows);
}

// The quit keys typed into Change Album Size's window as its command ends,
// read only once the window has gone: as its question is answered Yes (the
// album refitted, the window closing with the refit), and as its Cancel
// closes it. The toolkit drops a key of a window that has gone; the quit is
// taken all the same, and asks about the album as it then stands.
TEST_F(AlbumWindows, TheQuitKeysTypedAsChangeAlbumSizesWindowGoesQuit)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "its question answered Yes" : "its Cancel");
        told.clear();
        toldDuringQuit.clear();
        quitting = false;
        saveAnswerAtQuit = 1; // Don't Save
        WindowMain* window = openSavedAlbum();
        ASSERT_TRUE(window);
        const double widthBefore = window->currentProject->Width();
        // No turn of the events between the keys and the window's end.
        window->refitAnswersEveryMs = 1000000;
        window->menus()->item(QStringLiteral("FileChangeAlbumSize"))->trigger();
        QPointer<WindowResizeAlbum> dialog = window->findChild<WindowResizeAlbum*>();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(RealDisplay::waitForTheKeyboard(dialog));
        CCCustomAlbum* form = dialog->CCCustomAlbum1();
        form->TextFieldWidth()->setTextDefault("4");
        form->TextFieldHeight()->setTextDefault("2");
        form->TextFieldDPI()->setTextDefault("300");
        // The keys reach the program (xdotool waits for the display to take
        // them) before the command goes on; it reads them once it has ended.
        const auto typeTheQuitKeys = [this] {
            quitting = true;
            EXPECT_TRUE(RealDisplay::type("ctrl+q"));
        };
        double widthAtTheQuit = 0;
        const int code = runUntilTheProgramEnds([&] {
            if (yes) {
                Answers::setTestHook([&](const Question& q) {
                    told << q.text;
                    Answer answer{true, 0, {}};
                    if (q.text.startsWith("Changing album sizes"))
                        typeTheQuitKeys();
                    else if (q.text.startsWith("Would you like to save")) {
                        answer.button = saveAnswerAtQuit;
                        widthAtTheQuit = window->currentProject->Width();
                    } else if (quitting)
                        toldDuringQuit << q.text;
                    return answer;
                });
                emit form->ZSButtonPictureOK()->Action();
            } else {
                typeTheQuitKeys();
                emit form->ZSButtonPictureCancel()->Action();
            }
        });
        EXPECT_EQ(code, 0) << "the quit keys were lost";
        EXPECT_TRUE(toldDuringQuit.isEmpty()) << toldDuringQuit.join(" | ").toStdString();
        if (yes) {
            // Asked about the album in its new size, once.
            EXPECT_EQ(told.filter(QStringLiteral("Would you like to save")).size(), 1) << told.join(" | ").toStdString();
            EXPECT_EQ(widthAtTheQuit, 2 * widthBefore);
        }
        EXPECT_TRUE(app.waitForTheLastWork(kLastWorkMs));
        Answers::setTestHook({});
        resetProgram(app);
        startProgram();
    }
}

// The save sheet stands while the album is written and while its spreads
// go to the proofing service, and closes once they have gone: Escape and
// the window manager's close change nothing meanwhile, nothing is lost,
// and the sheet closes when the sync ends, when it fails, and, in a quit
// that saves, the program ends with it.
class SaveSheet : public Fixture {
public:
    void SetUp() override
    {
        proofing.pointProgramHere();
        proofing.setLateHold(40000);
        Proofing::install(app.proofingHost());
        Fixture::SetUp();
        // The folder the spreads' pictures are written to before they go up
        // is made once a run, in the temporary folder of the first test that
        // sent one, which has gone with that test.
        QDir().mkpath(SpreadUploadPictures::folder());
    }
    void TearDown() override
    {
        Fixture::TearDown();
        Proofing::uninstall();
        for (const QString& line : proofing.settingsLines())
            qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
    }
    void endRound() override
    {
        proofing.setFault(QStringLiteral("galvoupdatespreadimage.php"), ProofingFault::None);
        proofing.releaseLate();
        GalvoAccount::instance().signOut();
    }

    // The album linked to an album of a fresh account, changed.
    WindowMain* openLinkedAlbum()
    {
        WindowMain* window = openSavedAlbum();
        const QString email = QStringLiteral("sam%1@studio.test").arg(++accounts);
        const qint64 account = proofing.addAccount(email, QStringLiteral("secret"), QStringLiteral("Sam"));
        EXPECT_TRUE(ProofingLogin::store(email, QStringLiteral("secret")));
        // Saved once under its file's name first: a save that renames an
        // album ends its link.
        EXPECT_TRUE(window->currentProject->save(false, QString()));
        window->currentProject->GalvoAlbID = proofing.addAlbum(account, QStringLiteral("Walk"));
        window->currentProject->markChanged();
        // The account as the program has it once signed in (at its start,
        // or when the proofing view opens): a save syncs only then.
        GalvoAccount::instance().PopulateGalvoData();
        EXPECT_TRUE(RealDisplay::waitFor([account] { return GalvoAccount::instance().GalvoAdminId == account; }));
        return window;
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    windowSaving* sheet() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<windowSaving*>(widget); shown && shown->isVisible())
                return shown;
        return nullptr;
    }

    FakeProofingServer proofing;
    int accounts = 0;
};

TEST_F(SaveSheet, StandsWhileItsSaveSyncsAndClosesWhenTheSyncEnds)
{
    for (const Path path : {Path::Done, Path::Failure, Path::Quit}) {
        SCOPED_TRACE(pathName(path));
        released = false;
        quitting = false;
        told.clear();
        toldDuringQuit.clear();
        WindowMain* window = openLinkedAlbum();
        const int before = proofing.lateRepliesHeld();
        proofing.setFault(QStringLiteral("galvoupdatespreadimage.php"), ProofingFault::Late);
        QPointer<QWidget> shown;
        bool refusedWhileSyncing = false;
        // Escape and the window manager's close while the sync's first
        // spread is held; then the sync goes on (its second spread refused
        // on the failure's path).
        const auto tryToCloseItThenLetItGo = [&] {
            EXPECT_TRUE(RealDisplay::waitFor([&] {
                shown = sheet();
                return shown && hasTheKeyboard(shown) && proofing.lateRepliesHeld() > before
                    && static_cast<windowSaving*>(shown.data())->Label1()->text() == "Syncing";
            })) << told.join(" | ").toStdString();
            if (!shown)
                return;
            EXPECT_TRUE(RealDisplay::type("Escape"));
            RealDisplay::closeAsTheWindowManagerDoes(shown);
            PathSeen closes({shown.data()});
            RealDisplay::waitFor([&] { return closes.seen; }, Patience::kMs);
            refusedWhileSyncing = shown && shown->isVisible();
            proofing.setFault(QStringLiteral("galvoupdatespreadimage.php"),
                              path == Path::Failure ? ProofingFault::ServerError : ProofingFault::None);
            proofing.releaseLate();
        };
        if (path == Path::Quit) {
            // The quit asks about the changed album; Save shows the sheet.
            const int code = runUntilTheProgramEnds([&] {
                quitting = true;
                QTimer::singleShot(0, &app, tryToCloseItThenLetItGo);
                quit();
            });
            EXPECT_EQ(code, 0) << "the program went on after the quit";
            EXPECT_TRUE(toldDuringQuit.isEmpty()) << toldDuringQuit.join(" | ").toStdString();
        } else {
            const QByteArray written = readFile(albumFile);
            bool saved = false;
            // Save waits for its sheet; the sheet is tried from inside.
            QTimer::singleShot(0, &app, [window, &saved] {
                window->SaveProjectShared();
                saved = true;
            });
            QTimer::singleShot(0, &app, tryToCloseItThenLetItGo);
            EXPECT_TRUE(RealDisplay::waitFor([&] { return saved && gone(shown); })) << "the sheet stayed";
            EXPECT_NE(readFile(albumFile), written) << "the album was not written";
        }
        EXPECT_TRUE(refusedWhileSyncing) << "the sheet went before its sync had ended";
        EXPECT_TRUE(gone(shown));
        released = true;
        endRound();
        resetProgram(app);
        startProgram();
    }
}

// A quit while the save sheet stands (the quit keys typed into it, the main
// window's close box) is taken: the album's save is never cut, the quit's
// wait window says what the quit waits for meanwhile, and once the save has
// ended the program quits, or asks about the album as it would have (a
// change made after the write). Don't Quit in the wait window takes the
// quit back: the save goes on to its end and the program with it.
TEST_F(SaveSheet, AQuitWhileItSavesWaitsForTheSaveToEndAndThenQuits)
{
    const struct {
        const char* name;
        bool closeBox;     // else the quit keys typed into the sheet
        bool changedAfter; // a change made after the album was written
        bool dontQuit;     // Don't Quit pressed in the wait window
    } rounds[] = {
        {"the quit keys", false, false, false},
        {"the main window's close box", true, false, false},
        {"the quit keys, the album changed after its write", false, true, false},
        {"the quit keys, then Don't Quit", false, false, true},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        released = false;
        quitting = false;
        told.clear();
        toldDuringQuit.clear();
        saveAnswerAtQuit = 1; // Don't Save
        WindowMain* window = openLinkedAlbum();
        const QByteArray before = readFile(albumFile);
        const int held = proofing.lateRepliesHeld();
        proofing.setFault(QStringLiteral("galvoupdatespreadimage.php"), ProofingFault::Late);
        QPointer<QWidget> shown;
        QPointer<QWidget> waitWindow;
        bool sheetStoodThroughTheWait = false;
        bool written = false;
        bool unsavedAsItWent = false;
        bool askedWhileItStood = false;
        std::unique_ptr<AskedAsItGoes> asItWent;
        Answers::setTestHook([&](const Question& q) {
            told << q.text;
            Answer answer{true, 0, {}};
            if (q.kind == Question::Kind::Buttons && q.text.startsWith("Would you like to save")) {
                answer.button = saveAnswerAtQuit;
                askedWhileItStood = askedWhileItStood || (shown && shown->isVisible());
            }
            return answer;
        });
        // Once the sheet sends the spreads (the album written), the quit;
        // then, once the wait window says what the quit waits for, the
        // sync goes on to its end.
        const auto quitWhileItSyncs = [&] {
            EXPECT_TRUE(RealDisplay::waitFor([&] {
                shown = sheet();
                return shown && hasTheKeyboard(shown) && proofing.lateRepliesHeld() > held
                    && static_cast<windowSaving*>(shown.data())->Label1()->text() == "Syncing";
            })) << told.join(" | ").toStdString();
            written = readFile(albumFile) != before;
            asItWent = std::make_unique<AskedAsItGoes>(shown, [&] { return window->hasUnsavedChanges(); });
            if (round.changedAfter)
                window->currentProject->Spreads.first()->bgColor = Color::rgb(1, 2, 3);
            quitting = true;
            if (round.closeBox)
                RealDisplay::closeAsTheWindowManagerDoes(window);
            else
                EXPECT_TRUE(RealDisplay::type("ctrl+q"));
            EXPECT_TRUE(RealDisplay::waitFor([&] {
                waitWindow = QApplication::activeWindow() && QApplication::activeWindow()->objectName()
                        == QLatin1String("QuitWaitsForTheSave")
                    ? QApplication::activeWindow()
                    : nullptr;
                return waitWindow && hasTheKeyboard(waitWindow);
            })) << "the quit's wait window never showed";
            if (waitWindow) {
                const auto* text = waitWindow->findChild<QLabel*>();
                EXPECT_TRUE(text && text->text().contains(QStringLiteral("once this album is saved")));
            }
            sheetStoodThroughTheWait = shown && shown->isVisible();
            if (round.dontQuit) {
                quitting = false;
                EXPECT_TRUE(RealDisplay::type("Escape"));
                EXPECT_TRUE(RealDisplay::waitFor([&] { return gone(waitWindow); })) << "Don't Quit left its window";
            }
            proofing.setFault(QStringLiteral("galvoupdatespreadimage.php"), ProofingFault::None);
            proofing.releaseLate();
        };
        if (round.dontQuit) {
            bool saved = false;
            QTimer::singleShot(0, &app, [window, &saved] {
                window->SaveProjectShared();
                saved = true;
            });
            QTimer::singleShot(0, &app, quitWhileItSyncs);
            EXPECT_TRUE(RealDisplay::waitFor([&] { return saved && gone(shown); })) << "the sheet stayed";
            EXPECT_TRUE(window->isVisible() && !window->closedForGood()) << "the quit was not taken back";
        } else {
            const int code = runUntilTheProgramEnds([&] {
                QTimer::singleShot(0, &app, quitWhileItSyncs);
                window->SaveProjectShared();
            });
            EXPECT_EQ(code, 0) << "the program went on after the quit";
            // Asked about the album once the save had ended, as a quit then
            // would have: when it had changes the file does not hold (the
            // change made after the write among them).
            unsavedAsItWent = asItWent && asItWent->asked && asItWent->answer;
            EXPECT_EQ(told.filter(QStringLiteral("Would you like to save")).size(), unsavedAsItWent ? 1 : 0)
                << told.join(" | ").toStdString();
            if (round.changedAfter)
                EXPECT_TRUE(unsavedAsItWent);
            EXPECT_FALSE(askedWhileItStood) << "the quit asked before the save had ended";
        }
        EXPECT_TRUE(written) << "the album was not written";
        EXPECT_TRUE(sheetStoodThroughTheWait) << "the quit cut the save";
        EXPECT_TRUE(gone(shown));
        EXPECT_TRUE(gone(waitWindow));
        released = true;
        endRound();
        resetProgram(app);
        startProgram();
    }
}

} // namespace
