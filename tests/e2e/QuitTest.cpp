// Quit (Ctrl+Q) at the moments a busy photographer presses it: right after
// Zeel it! before the progress window shows, while the run writes, once its
// result shows, while the save question asks (pressed again), while an
// album is being read, and while a message is up. Each time the program's
// event loop ends, as the process does then, and no later start is handed
// to it.
#include "support/Patience.h"
#include "AlbumTestParts.h"
#include "GalleryPanelParts.h"
#include "app/HandOff.h"
#include "ProgramReset.h"

#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "editor/commands/OrientationFix.h"
#include "editor/pictures/DecodingThreads.h"
#include "editor/strip/UsedImagesExportRun.h"
#include "editor/strip/UsedImagesExportWindow.h"
#include "gallery/PhotoShelterSignIn.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "mainwindow/ModalQuit.h"
#include "mainwindow/ProjectOpenRead.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "app/WorkStop.h"
#include "imaging/pipeline/JpegDecoder.h"
#include "output/WindowZeelProgress.h"
#include "output/ZeelDriver.h"
#include "output/ZeelThread.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "shell/SingleInstance.h"
#include "shell/ZSMsgBoxWindow.h"
#include "suppliers/SupplierPreferences.h"
#include "support/FakeGalleryServer.h"
#include "support/TempHome.h"
#include "support/HeldUsedImagesExport.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::waitFor;
using AlbumTestParts::writeTextFile;

constexpr int kLoopGaveUp = 99;

WindowZeelProgress* progressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<WindowZeelProgress*>(widget))
            return progress;
    return nullptr;
}

void pressQuit(WindowMain* window)
{
    if (window && window->isVisible())
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
}

// The windows of the program still on show.
QStringList windowsOnShow()
{
    QStringList shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown << QString::fromLatin1(widget->metaObject()->className());
    return shown;
}

// The program's message box on show, if any.
ZSMsgBoxWindow* messageBoxOnShow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<ZSMsgBoxWindow*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// A read of an album file that takes as long as the test says (a long
// album on a slow disk): it reads once released.
class HeldRead {
public:
    HeldRead()
    {
        ProjectOpening::installReader([state = m_state](FolvaneProject& album, const QString& path) {
            state->started = true;
            while (!state->released)
                QThread::msleep(1);
            return album.LoadProjectFromFile(path, false);
        });
    }
    ~HeldRead()
    {
        release();
        (void)QTest::qWaitFor([] { return ProjectOpening::readsUnderway() == 0; }, Patience::kMs);
        ProjectOpening::installReader({});
    }
    bool started() const { return m_state->started; }
    void release() { m_state->released = true; }

private:
    struct State {
        std::atomic<bool> started{false};
        std::atomic<bool> released{false};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Holds every batch of rows of the decodes `isOurs` picks, until the test
// lets go, except a batch that was under way when a stop was asked: a quit
// that ends the read where it is never waits; one that waits for the rest
// of the photo runs into the tests' patience and is marked held to the end.
class HeldDecodes {
public:
    explicit HeldDecodes(std::function<bool()> isOurs)
    {
        const auto patience = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience::kMs);
        JpegDecoder::setBetweenRows([this, isOurs = std::move(isOurs), patience] {
            if (!isOurs())
                return;
            const bool stopAlready = WorkStop::stopAsked();
            ++m_batches;
            ++m_holding;
            while (!m_letGo && (stopAlready || !WorkStop::stopAsked())) {
                if (std::chrono::steady_clock::now() > patience) {
                    m_heldToTheEnd = true;
                    break;
                }
                std::this_thread::yield();
            }
            --m_holding;
        });
    }
    ~HeldDecodes()
    {
        m_letGo = true;
        JpegDecoder::setBetweenRows({});
    }
    int batches() const { return m_batches.load(); }
    // No decode is in the hold now (for work the quit itself does not wait
    // for).
    bool noneHeld() const { return m_holding.load() == 0; }
    bool heldToTheEnd() const { return m_heldToTheEnd.load(); }
    void letGo() { m_letGo = true; }

private:
    std::atomic<bool> m_letGo{false};
    std::atomic<bool> m_heldToTheEnd{false};
    std::atomic<int> m_batches{0};
    std::atomic<int> m_holding{0};
};

// Quit pressed in the window, from its event loop, once a decode has come to
// the hold (looked for every 5 ms).
void pressQuitOnceHeld(WindowMain* window, const HeldDecodes& held)
{
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, &held] {
        if (held.batches() == 0)
            return;
        poll->stop();
        pressQuit(window);
    });
    poll->start(5);
}

class Quit : public ::testing::Test {
protected:
    Quit() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        app.prefs->setValue("zeelas", "spreads");
        app.prefs->setValue("zeelasFormat", "jpg");
        app.listenForLaterStarts();
        answerEverythingNo();
    }

    // No real box ever blocks the test: every question gets No / Cancel.
    static void answerEverythingNo()
    {
        Answers::setTestHook([](const Question&) { return Answer{}; });
    }

    void TearDown() override
    {
        Answers::setTestHook({});
        resetProgram(app);
    }

    // Between two cases of a test: the program started anew (its window and
    // stores gone), listening for later starts, every question answered No.
    void startAnew()
    {
        resetProgram(app);
        app.Event_Open();
        app.listenForLaterStarts();
        answerEverythingNo();
    }

    // An album with a group on each of its spreads, saved, open in the
    // main window at rest.
    WindowMain* openSavedAlbum(const QString& name)
    {
        const QString photo = home.path() + "/Shoot/" + name + ".jpg";
        QDir().mkpath(home.path() + "/Shoot");
        AlbumTestParts::gradientPhoto(600, 400, 1).save(photo, "JPEG");
        const QString group =
            QStringLiteral("<zeelgroup height=\"400\" layoutCode=\"1/0\" left=\"100\" top=\"100\" width=\"600\" "
                           "UniqueId=\"g%1\"><layer pictureCropHeight=\"853\" pictureCropLeft=\"0\" "
                           "pictureCropTop=\"0\" pictureCropWidth=\"1280\" zoomValue=\"100\" "
                           "pictureImagePath=\"%2\"/></zeelgroup>");
        QList<QStringList> spreads;
        for (int s = 0; s < 6; ++s)
            spreads << QStringList{group.arg(s).arg(photo.toHtmlEscaped())};
        file = home.path() + "/Albums/" + name + ".Folvane";
        EXPECT_TRUE(writeTextFile(file, albumXml(1200, 600, spreads)));
        EXPECT_TRUE(AlbumTestParts::openInNewWindow(app, file));
        return app.wm;
    }

    // The event loop, with `moment` run from inside it; its exit code, or
    // kLoopGaveUp when it went on for a minute.
    int runUntilTheProgramEnds(const std::function<void()>& moment, int limitMs = 60000)
    {
        QTimer::singleShot(0, &app, moment);
        QTimer gaveUp;
        gaveUp.setSingleShot(true);
        leftOnShow.clear();
        QObject::connect(&gaveUp, &QTimer::timeout, &app, [this] {
            leftOnShow = windowsOnShow();
            // A box left on show holds its own loop: it goes first.
            while (ZSMsgBoxWindow* box = messageBoxOnShow())
                box->done(QDialog::Rejected);
            app.exit(kLoopGaveUp);
        });
        gaveUp.start(limitMs);
        return app.run();
    }

    // An album of two spreads whose one photo is not there, saved.
    QString writeAlbumMissingAPhoto(const QString& name)
    {
        const QString group =
            QStringLiteral("<zeelgroup height=\"400\" layoutCode=\"1/0\" left=\"100\" top=\"100\" width=\"600\" "
                           "UniqueId=\"g%1\"><layer pictureCropHeight=\"400\" pictureCropLeft=\"0\" "
                           "pictureCropTop=\"0\" pictureCropWidth=\"600\" zoomValue=\"100\" "
                           "pictureImagePath=\"%2\"/></zeelgroup>");
        const QString gone = home.path() + "/Shoot/Gone.jpg";
        const QString album = home.path() + "/Albums/" + name + ".Folvane";
        EXPECT_TRUE(writeTextFile(album, albumXml(1200, 600, {{group.arg(0).arg(gone)}, {}})));
        return album;
    }

public:
    TempHome home;
    App& app;
    QString file;
    // The windows on show when runUntilTheProgramEnds gave up.
    QStringList leftOnShow;
};

TEST_F(Quit, AQuitAtAnyMomentEndsTheProgramAndTakesNoLaterStart)
{
    const struct {
        const char* moment;
        std::function<void(Quit&, WindowMain*)> act;
    } cases[] = {
        {"right after Zeel it!, before the progress window shows",
         [](Quit&, WindowMain* window) {
             QTimer::singleShot(0, window, [window] { pressQuit(window); });
             emit window->CCZeel1()->WQButtonZeel()->Action();
         }},
        {"while the run writes",
         [](Quit&, WindowMain* window) {
             emit window->CCZeel1()->WQButtonZeel()->Action();
             // The run starts once its photos were looked at beside the
             // window.
             ccZeel* editor = window->CCZeel1();
             EXPECT_TRUE(waitFor([editor] { return !editor->zeelWaitsForItsPhotos(); }));
             EXPECT_TRUE(window->zeelATronEntireProcessList());
             pressQuit(window);
         }},
        {"while the run waits for its photos to be looked at",
         [](Quit&, WindowMain* window) {
             emit window->CCZeel1()->WQButtonZeel()->Action();
             EXPECT_TRUE(window->CCZeel1()->zeelWaitsForItsPhotos());
             pressQuit(window);
         }},
        {"once the run's result shows",
         [](Quit&, WindowMain* window) {
             emit window->CCZeel1()->WQButtonZeel()->Action();
             waitFor([window] { return !window->zeelATronEntireProcessList(); });
             pressQuit(window);
         }},
        {"while the save question asks, pressed again",
         [](Quit&, WindowMain* window) {
             // A change the album's file would record: the question comes.
             window->currentProject->Spreads.first()->bgColor = Color::rgb(1, 2, 3);
             window->currentProject->changes.wasSavedNSynched = false;
             ASSERT_TRUE(window->currentProject->hasUnsavedChanges());
             Answers::setTestHook([window](const Question& question) {
                 pressQuit(window); // the same quit: the question decides
                 Answer dontSave;
                 dontSave.accepted = question.kind == Question::Kind::Buttons;
                 dontSave.button = 1;
                 return dontSave;
             });
             pressQuit(window);
         }},
        {"while an album is being read",
         [](Quit& test, WindowMain* window) {
             const QString other = QFileInfo(test.file).absolutePath() + "/Other.Folvane";
             QFile::remove(other);
             ASSERT_TRUE(QFile::copy(test.file, other));
             QTimer::singleShot(0, window, [window] { pressQuit(window); });
             window->OpenRecentProject(other);
         }},
        {"while a message is up",
         [](Quit&, WindowMain* window) {
             Answers::setTestHook([window](const Question&) {
                 pressQuit(window);
                 return Answer{true, 0, {}};
             });
             Answers::notice(QStringLiteral("A message"));
         }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        WindowMain* window = openSavedAlbum(QStringLiteral("Album%1").arg(++round));
        ASSERT_TRUE(window && window->currentProject);
        const QString socket = SingleInstance::socketPath();
        const int code = runUntilTheProgramEnds([this, &c, window] { c.act(*this, window); });
        EXPECT_EQ(code, 0) << "the program went on after the quit";
        EXPECT_TRUE(app.ending());
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className() << " stayed on show";
        if (WindowZeelProgress* progress = progressWindow()) {
            EXPECT_FALSE(progress->isVisible());
        }
        EXPECT_FALSE(window->zeelATronEntireProcessList()) << "a run went on";
        EXPECT_NE(SingleInstance::handOverTo({file}, socket, 5000), SingleInstance::Answer::Shown)
            << "a later start was handed to a program that shows no window";
        startAnew();
    }
}

// The photographer double-clicks a long album, one of whose photos is gone,
// and quits while the program starts with it: the quit does not wait for
// the read, however long it takes, and once it has ended the album and the
// box naming the photo gone do not come up with no window to show them in.
// The boxes are the real ones.
TEST_F(Quit, AQuitWhileTheProgramStartsWithAHandedOverAlbumEndsWithNoBoxLeft)
{
    for (const bool readEndsAfterTheQuit : {false, true}) {
        SCOPED_TRACE(readEndsAfterTheQuit ? "the read ends right after the quit" : "the read goes on");
        Answers::setTestHook({});
        const QString album = writeAlbumMissingAPhoto(QStringLiteral("Long"));
        HeldRead read;
        app.Event_OpenDocument(album);
        app.createMainWindow();
        WindowMain* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<WindowMain*>(widget); main && !main->closedForGood())
                window = main;
        ASSERT_TRUE(window);
        bool pressed = false;
        QTimer moments;
        moments.setInterval(2);
        QObject::connect(&moments, &QTimer::timeout, [&] {
            if (!pressed && read.started() && window->isVisible()) {
                pressed = true;
                pressQuit(window);
                if (readEndsAfterTheQuit)
                    read.release();
            }
        });
        const int code = runUntilTheProgramEnds([&] { moments.start(); }, 20000);
        moments.stop();
        EXPECT_TRUE(pressed) << "the album's read never began";
        EXPECT_EQ(code, 0) << "the program went on after the quit; on show: " << leftOnShow.join(", ").toStdString();
        EXPECT_TRUE(windowsOnShow().isEmpty()) << windowsOnShow().join(", ").toStdString();
        EXPECT_FALSE(window->currentProject) << "the album came into the closed window";
        resetProgram(app);
        app.Event_Open();
        app.listenForLaterStarts();
        app.openByDoubleClick = false;
        answerEverythingNo();
    }
}

// A box on show when the main window goes (a close held back until the
// start-up or a refit had finished comes while it asks): the box goes with
// the window and the program ends; nothing is asked after it.
TEST_F(Quit, ABoxOnShowWhenTheMainWindowGoesGoesWithIt)
{
    WindowMain* window = openSavedAlbum(QStringLiteral("Boxed"));
    ASSERT_TRUE(window && window->currentProject);
    Answers::setTestHook({});
    bool closed = false;
    QTimer moments;
    moments.setInterval(2);
    QObject::connect(&moments, &QTimer::timeout, [&] {
        if (!closed && messageBoxOnShow()) {
            closed = true;
            window->close();
        }
    });
    const int code = runUntilTheProgramEnds([&] {
        moments.start();
        Answers::notice(QStringLiteral("File not found: /Shoot/Gone.jpg"));
        // Asked after the window went: never put.
        Answers::notice(QStringLiteral("A second word"));
    }, 20000);
    moments.stop();
    EXPECT_TRUE(closed) << "the box never showed";
    EXPECT_EQ(code, 0) << "the program went on after the window went; on show: " << leftOnShow.join(", ").toStdString();
    EXPECT_TRUE(windowsOnShow().isEmpty()) << windowsOnShow().join(", ").toStdString();
}

// A quit right after Zeel it!, while the run reads its first spread's photo
// (each batch of rows held until the test lets go, as a photo of a hundred
// megapixels holds a decode for seconds; the batch under way when the run is
// told to stop ends then): the program ends without waiting for the rest
// of the photo, and the run leaves no file of the spread it dropped.
TEST_F(Quit, AQuitRightAfterZeelItEndsThePhotoBeingReadWhereItIs)
{
    WindowMain* window = openSavedAlbum(QStringLiteral("Held"));
    ASSERT_TRUE(window && window->currentProject);
    ZeelDriver* driver = window->zeelDriver();
    // The run's own decodes only: those carry its stop.
    const HeldDecodes held([driver] {
        ZeelThread* run = driver->thread();
        return run && WorkStop::current() && WorkStop::current() == run->progress.stopSignal();
    });
    const QString zeeled = home.path() + "/Albums/Held Zeeled!";
    const int code = runUntilTheProgramEnds([window, &held] {
        emit window->CCZeel1()->WQButtonZeel()->Action();
        // Pressed once the run reads the photo.
        pressQuitOnceHeld(window, held);
    });
    EXPECT_EQ(code, 0) << "the program went on after the quit";
    EXPECT_GT(held.batches(), 0) << "the run read no photo";
    EXPECT_FALSE(held.heldToTheEnd()) << "the quit waited for the rest of the photo being read";
    EXPECT_FALSE(window->zeelATronEntireProcessList()) << "a run went on";
    EXPECT_TRUE(!QFileInfo::exists(zeeled) || QDir(zeeled).isEmpty())
        << "the dropped spread left a file: "
        << QDir(zeeled).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(", ").toStdString();
}

// A quit while the editor reads the photos of an album just opened, for the
// screen (each batch of rows held until the test lets go but the one under
// way when the quit comes): the program ends without waiting for the rest
// of the photo, which nothing would show.
TEST_F(Quit, AQuitWhileTheEditorReadsAPhotoEndsTheReadWhereItIs)
{
    WindowMain* window = openSavedAlbum(QStringLiteral("Shown"));
    ASSERT_TRUE(window && window->currentProject);
    // Another album with a photo of its own, for the editor to read.
    const QString photo = home.path() + "/Shoot/Other.jpg";
    AlbumTestParts::gradientPhoto(600, 400, 2).save(photo, "JPEG");
    QFile shownFile(file);
    ASSERT_TRUE(shownFile.open(QIODevice::ReadOnly));
    QString other = QString::fromUtf8(shownFile.readAll());
    ASSERT_TRUE(other.contains("Shown.jpg"));
    other.replace(QStringLiteral("Shown.jpg"), QStringLiteral("Other.jpg"));
    const QString otherFile = home.path() + "/Albums/Other.Folvane";
    ASSERT_TRUE(writeTextFile(otherFile, other));
    const WorkStop::Signal forTheScreen = WorkStop::screenWork();
    const HeldDecodes held([forTheScreen] { return WorkStop::current() && WorkStop::current() == forTheScreen; });
    const int code = runUntilTheProgramEnds([window, otherFile, &held] {
        pressQuitOnceHeld(window, held);
        window->OpenRecentProject(otherFile);
    });
    EXPECT_EQ(code, 0) << "the program went on after the quit";
    EXPECT_GT(held.batches(), 0) << "the editor read no photo";
    EXPECT_FALSE(held.heldToTheEnd()) << "the quit waited for the rest of the photo being read for the screen";
}

// Fix Orientation over a photo whose decode takes as long as the test says
// (a photo of a hundred megapixels, or the tenth of many): a quit ends the
// run where it is, so the program's end waits for none of it and no copy is
// begun; a quit refused at the save question (Cancel) leaves the run going,
// to its end and its word.
TEST_F(Quit, FixOrientationEndsWithTheQuitAndGoesOnWhenTheQuitIsRefused)
{
    const QString fixQuestion = QStringLiteral("You have image/s without the correct orientation.");
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the quit refused" : "the quit");
        WindowMain* window = openSavedAlbum(refused ? QStringLiteral("Kept") : QStringLiteral("Turned"));
        ASSERT_TRUE(window && window->currentProject);
        ccZeel* editor = window->CCZeel1();
        // A JPEG whose EXIF block points its first directory past its end:
        // the fix decodes it before it finds that a copy would carry the
        // same block.
        const QString photo = home.path() + "/Sideways/IMG_0001.jpg";
        QDir().mkpath(QFileInfo(photo).absolutePath());
        QByteArray jpeg;
        QBuffer encoded(&jpeg);
        ASSERT_TRUE(encoded.open(QIODevice::WriteOnly));
        ASSERT_TRUE(AlbumTestParts::gradientPhoto(600, 400, 3).save(&encoded, "JPEG"));
        const QByteArray exif = QByteArray("Exif\0\0II*\0\xff\xff\xff\x7f", 14);
        const int length = int(exif.size()) + 2;
        jpeg.insert(2, QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + exif);
        QFile out(photo);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(jpeg) == jpeg.size());
        out.close();
        ASSERT_FALSE(OrientationFix::orientationReachable(photo));
        if (refused) {
            window->currentProject->Spreads.first()->bgColor = Color::rgb(1, 2, 3);
            window->currentProject->changes.wasSavedNSynched = false;
            ASSERT_TRUE(window->currentProject->hasUnsavedChanges());
        }
        QStringList told;
        Answers::setTestHook([&](const Question& question) {
            told << question.text;
            // Yes to the fix; the save question's Cancel.
            if (question.kind == Question::Kind::Buttons)
                return Answer{true, 2, {}};
            return Answer{question.text.startsWith(fixQuestion), 0, {}};
        });
        // The decodes of the editor's threads only: the album on show is
        // drawn and reads nothing more.
        HeldDecodes held([gui = QThread::currentThread()] { return QThread::currentThread() != gui; });
        editor->noOrientation = QStringList{photo};
        if (!refused) {
            const int code = runUntilTheProgramEnds([window, editor, &held] {
                editor->ActionFixOrientation();
                pressQuitOnceHeld(window, held);
            });
            EXPECT_EQ(code, 0) << "the program went on after the quit";
            // What the end of the program waits for (the hold gives up on
            // its own once its patience is out).
            HandOff::waitForDone(DecodingThreads::pool());
            EXPECT_GT(held.batches(), 0) << "the fix read no photo";
            EXPECT_FALSE(held.heldToTheEnd()) << "the program's end waited for the fix's photo";
        } else {
            editor->ActionFixOrientation();
            ASSERT_TRUE(waitFor([&] { return held.batches() > 0; }));
            pressQuit(window);
            EXPECT_TRUE(window->isVisible()) << "Cancel did not keep the program";
            EXPECT_FALSE(app.ending());
            EXPECT_TRUE(editor->decodingFiles()) << "the quit refused ended the fix";
            held.letGo();
            ASSERT_TRUE(waitFor([&] { return !editor->decodingFiles(); }));
            EXPECT_FALSE(held.heldToTheEnd());
            // The run's own word, naming the photo.
            EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [](const QString& text) {
                return text.startsWith(QStringLiteral("The image could not be fixed:\nIMG_0001.jpg"));
            })) << told.join(" | ").toStdString();
        }
        // Nothing begun beside the photo: no copy, no temporary file.
        EXPECT_EQ(QDir(QFileInfo(photo).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("IMG_0001.jpg")});
        Answers::setTestHook({});
        startAnew();
    }
}

// A quit right after Zeel it! takes with it the "Zeeled!" folder the press
// made in the default output folder, as the run's work files go; a folder
// that was there before stays.
TEST_F(Quit, AQuitRightAfterZeelItTakesTheZeeledFolderItMade)
{
    const QString outputs = home.path() + "/Outputs";
    ASSERT_TRUE(QDir().mkpath(outputs));
    for (const bool thereBefore : {false, true}) {
        SCOPED_TRACE(thereBefore ? "a folder there before" : "a folder the press made");
        app.prefs->setValue("useSameFolder", "false");
        app.prefs->setValue("defaultFolder", outputs);
        const QString name = thereBefore ? QStringLiteral("Before") : QStringLiteral("Fresh");
        const QString zeeled = outputs + "/" + name + " Zeeled!";
        if (thereBefore) {
            ASSERT_TRUE(QDir().mkpath(zeeled));
        }
        WindowMain* window = openSavedAlbum(name);
        ASSERT_TRUE(window && window->currentProject);
        const int code = runUntilTheProgramEnds([window] {
            QTimer::singleShot(0, window, [window] { pressQuit(window); });
            emit window->CCZeel1()->WQButtonZeel()->Action();
        });
        EXPECT_EQ(code, 0) << "the program went on after the quit";
        EXPECT_EQ(QFileInfo(zeeled).isDir(), thereBefore);
        EXPECT_EQ(QDir(outputs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), thereBefore ? 1 : 0);
        startAnew();
    }
}

// The photographer quits while an album one of whose photos is gone opens:
// the quit comes before the opening's message naming the photo has had its
// turn, and the quit runs the events meanwhile (stopping the strip's import,
// asking about the album's changes in a box). The message is not put while
// the quit decides: never, once the quit goes on; once the quit is refused
// (Cancel), after the question, once.
TEST_F(Quit, AnOpeningsMessageWaitingItsTurnIsNotPutWhileTheQuitDecides)
{
    const struct {
        const char* answer;
        int button;
        bool programEnds;
    } cases[] = {
        {"Don't Save", 1, true},
        {"Cancel", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString album = writeAlbumMissingAPhoto(QStringLiteral("Damaged"));
        app.createMainWindow();
        waitFor([this] { return app.wm && app.wm->startupDone(); });
        WindowMain* window = app.wm;
        ASSERT_TRUE(window);
        enum class Moment { BeforeTheQuit, QuitDeciding, QuestionAnswered } moment = Moment::BeforeTheQuit;
        int questions = 0;
        QStringList toldBefore, toldWhileDeciding, toldAfter;
        Answers::setTestHook([&](const Question& question) {
            if (question.kind == Question::Kind::Notice) {
                if (question.text.contains(QStringLiteral("Gone.jpg")))
                    (moment == Moment::BeforeTheQuit      ? toldBefore
                     : moment == Moment::QuitDeciding ? toldWhileDeciding
                                                      : toldAfter)
                        << question.text;
                return Answer{};
            }
            if (question.kind != Question::Kind::Buttons)
                return Answer{};
            ++questions;
            // The events of the box's own loop, until whatever waited its
            // turn before the question came has had it.
            bool turned = false;
            QTimer::singleShot(0, &app, [&turned] { turned = true; });
            waitFor([&turned] { return turned; });
            moment = Moment::QuestionAnswered;
            Answer answer;
            answer.button = c.button;
            answer.accepted = c.button >= 0;
            return answer;
        });
        window->OpenRecentProject(album);
        ASSERT_TRUE(window->currentProject);
        // A change the album's file would record: the quit asks about it.
        window->currentProject->Spreads.first()->bgColor = Color::rgb(1, 2, 3);
        window->currentProject->changes.wasSavedNSynched = false;
        ASSERT_TRUE(window->currentProject->hasUnsavedChanges());
        ASSERT_TRUE(toldBefore.isEmpty()) << "the message had its turn before the quit: the test shows nothing";
        // The quit comes before the message's turn.
        moment = Moment::QuitDeciding;
        window->FileQuit()->trigger();
        EXPECT_EQ(questions, 1) << "the quit did not ask about the album's changes";
        EXPECT_TRUE(toldWhileDeciding.isEmpty())
            << "told while the quit decided: " << toldWhileDeciding.join(" | ").toStdString();
        EXPECT_EQ(window->closedForGood(), c.programEnds);
        if (c.programEnds) {
            EXPECT_EQ(runUntilTheProgramEnds([] {}, 20000), 0) << "on show: " << leftOnShow.join(", ").toStdString();
            EXPECT_TRUE(toldAfter.isEmpty()) << "told once the window had gone: " << toldAfter.join(" | ").toStdString();
        } else {
            // The album stays on show, and its message is told.
            waitFor([&] { return !toldAfter.isEmpty(); }, Patience::kMs);
            QApplication::processEvents();
            EXPECT_EQ(toldAfter.size(), 1) << toldAfter.join(" | ").toStdString();
            EXPECT_FALSE(app.ending());
        }
        answerEverythingNo();
        resetProgram(app);
        app.Event_Open();
        app.listenForLaterStarts();
    }
}

// A message on show while the program starts, and the quit then (its close
// held back until the start-up's checks have ended, which wait below the
// box): the box is taken down at once, so the quit goes on, and the
// program ends.
TEST_F(Quit, AMessageOnShowWhenAQuitIsHeldBackIsTakenDown)
{
    app.createMainWindow();
    WindowMain* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<WindowMain*>(widget); main && !main->closedForGood())
            window = main;
    ASSERT_TRUE(window);
    bool duringTheStartUp = false;
    bool takenDown = false;
    Answers::setTestHook([&](const Question& question) {
        if (question.kind != Question::Kind::Notice || question.text != QStringLiteral("A word at the start"))
            return Answer{};
        // As the program's box does: it closes when withdrawn.
        Answers::whenWithdrawn([&takenDown] { takenDown = true; });
        duringTheStartUp = !window->startupDone();
        window->FileQuit()->trigger();
        (void)QTest::qWaitFor([&takenDown] { return takenDown; }, Patience::kMs);
        return Answer{};
    });
    // Its turn comes while the start-up's checks run the events.
    QTimer::singleShot(0, &app, [] { Answers::notice(QStringLiteral("A word at the start")); });
    const int code = runUntilTheProgramEnds([] {}, 30000);
    EXPECT_TRUE(duringTheStartUp) << "the message came after the start-up";
    EXPECT_TRUE(takenDown) << "the box stayed up while the quit waited for the start-up below it";
    EXPECT_EQ(code, 0) << "on show: " << leftOnShow.join(", ").toStdString();
    EXPECT_TRUE(windowsOnShow().isEmpty()) << windowsOnShow().join(", ").toStdString();
}

} // namespace

// The desktop's quit (the session ends, the photographer logs out) while
// Export Used Images copies an album with unsaved changes: it is the
// program's own quit, whatever order the windows stand in. Cancel at the
// save question leaves the program and the export going, the question
// asked once and nothing else closed; Don't Save ends the program with the
// export stopped.
TEST_F(Quit, TheDesktopsQuitIsTheProgramsQuitAndItsCancelLeavesTheWorkGoing)
{
    const struct {
        const char* what;
        int button; // the save question's: 1 Don't Save, 2 Cancel
    } cases[] = {{"Cancel", 2}, {"Cancel, another album", 2}, {"Don't Save", 1}, {"Don't Save, another album", 1}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowMain* window = openSavedAlbum(QStringLiteral("Session%1").arg(++round));
        ASSERT_TRUE(window && window->currentProject);
        window->currentProject->Spreads.first()->bgColor = Color::rgb(1, 2, 3);
        window->currentProject->changes.wasSavedNSynched = false;
        HeldUsedImagesExport hold;
        QStringList asked;
        Answers::setTestHook([&](const Question& question) {
            asked << question.text;
            return Answer{question.kind == Question::Kind::Buttons, c.button, {}};
        });
        ccZeel* editor = window->CCZeel1();
        const QString saveQuestion =
            QStringLiteral("Would you like to save the current project : Session%1?").arg(round);
        if (c.button == 2) {
            editor->ActionExportUsed();
            ASSERT_TRUE(waitFor([&] { return hold.held(); }));
            // As Qt's desktop integration gives it, from the event loop.
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(&app, &quit);
            ASSERT_TRUE(waitFor([&] { return !asked.isEmpty(); }));
            QApplication::processEvents();
            EXPECT_EQ(asked, QStringList{saveQuestion});
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(app.ending());
            EXPECT_TRUE(editor->exportingUsedImages()) << "the export was stopped by a quit taken back";
            EXPECT_TRUE(editor->usedImagesExportWindow() && editor->usedImagesExportWindow()->isVisible());
            hold.letGo();
            EXPECT_TRUE(waitFor([&] { return !editor->exportingUsedImages(); }));
        } else {
            const int code = runUntilTheProgramEnds([&] {
                editor->ActionExportUsed();
                waitFor([&] { return hold.held(); });
                QCoreApplication::quit();
            });
            EXPECT_EQ(code, 0) << "the program went on after the quit; on show: " << leftOnShow.join(", ").toStdString();
            EXPECT_TRUE(app.ending());
            EXPECT_EQ(asked, QStringList{saveQuestion});
            EXPECT_FALSE(editor->exportingUsedImages());
            EXPECT_TRUE(windowsOnShow().isEmpty()) << windowsOnShow().join(", ").toStdString();
        }
        Answers::setTestHook({});
        startAnew();
    }
}

// A logout or shutdown asks the program, before the desktop quits it, that
// the work be kept: the album's question comes then, once. Cancel or a save
// that did not happen takes the session's end back; Don't Save holds for the
// desktop's quit that follows unless the album changed since; a desktop that
// lets nothing be asked leaves the changes to the autosave copy. While the
// album's save sheet stands nothing is asked: the session may end, and the
// desktop's quit waits for the save.
TEST_F(Quit, TheSessionsEndAsksAboutTheAlbumOnceWhileTheDesktopWaits)
{
    const struct {
        const char* what;
        bool mayAsk;
        int button;         // the question's: 0 Save, 1 Don't Save, 2 Cancel
        bool changedAfter;  // an edit after the answer, before the desktop quits
        bool sessionEnds;   // the answer lets the session end
        int askedAtTheQuit; // questions the desktop's quit asks
        bool duringASave = false; // the session ends as Save's sheet stands
    } cases[] = {
        {"Cancel", true, 2, false, false, 0},
        {"Don't Save", true, 1, false, true, 0},
        {"Don't Save, then another change", true, 1, true, true, 1},
        {"Save", true, 0, false, true, 0},
        {"nothing may be asked", false, 2, false, true, 1},
        {"while the album is being saved", true, 0, false, true, 0, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Logout%1").arg(++round);
        WindowMain* window = openSavedAlbum(name);
        ASSERT_TRUE(window && window->currentProject);
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        window->currentProject->Spreads.first()->bgColor = Color::rgb(1, 2, 3);
        window->currentProject->changes.wasSavedNSynched = false;
        const QString saveQuestion = QStringLiteral("Would you like to save the current project : %1?").arg(name);
        QStringList asked;
        int button = c.button;
        Answers::setTestHook([&](const Question& question) {
            asked << question.text;
            return Answer{question.kind == Question::Kind::Buttons, button, {}};
        });
        int leaveAsked = 0;
        const auto sessionEnds = [&] {
            return window->keepTheWorkBeforeTheSessionEnds([&] {
                ++leaveAsked;
                return c.mayAsk;
            });
        };
        bool ends = false;
        if (c.duringASave) {
            // Asked from the sheet's own events, before it has written.
            bool sheetStood = false;
            QTimer::singleShot(0, window, [&] {
                sheetStood = ModalQuit::windowHoldingTheQuit() != nullptr && window->hasUnsavedChanges();
                ends = sessionEnds();
            });
            EXPECT_EQ(window->SaveProjectShared(), SaveResult::Saved);
            EXPECT_TRUE(sheetStood) << "the session ended before the save sheet stood";
        } else {
            ends = sessionEnds();
        }
        EXPECT_EQ(ends, c.sessionEnds);
        EXPECT_EQ(leaveAsked, c.duringASave ? 0 : 1);
        EXPECT_EQ(asked, c.mayAsk && !c.duringASave ? QStringList{saveQuestion} : QStringList{});
        EXPECT_TRUE(window->isVisible()) << "the session's question closed the window";
        EXPECT_FALSE(app.ending());
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll() != before, c.button == 0 && c.mayAsk) << "the file was written otherwise than by Save";
        EXPECT_EQ(window->currentProject->hasUnsavedChanges(), !(c.button == 0 && c.mayAsk));
        const QString copy = home.path() + "/Albums/" + name + FolvaneProject::kAutosaveSuffix;
        if (!c.mayAsk)
            EXPECT_TRUE(QFileInfo::exists(copy)) << "no autosave copy keeps the changes nobody was asked about";
        if (!c.sessionEnds) {
            // The photographer goes on working; a later quit asks again.
            window->currentProject->changes.settled = window->currentProject->fileFingerprint();
        } else {
            if (c.changedAfter)
                window->currentProject->Spreads.first()->bgColor = Color::rgb(4, 5, 6);
            asked.clear();
            button = 1;
            const int code = runUntilTheProgramEnds([&] {
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(&app, &quit);
            });
            EXPECT_EQ(code, 0) << "the program went on after the desktop's quit; on show: "
                               << leftOnShow.join(", ").toStdString();
            EXPECT_EQ(asked.size(), c.askedAtTheQuit) << asked.join(" | ").toStdString();
        }
        Answers::setTestHook({});
        startAnew();
    }
}


// A quit while the gallery Upload makes the spreads its record knows, to
// compare them with what the last upload sent (a photo of a hundred
// megapixels holds a decode for seconds, each batch of rows held here until
// a stop is asked): the window goes, and the photo being read ends where it
// is, so the program's end does not wait for it.
TEST_F(Quit, AQuitWhileTheUploadComparesTheSpreadsEndsThePhotoBeingReadWhereItIs)
{
    FakeGalleryServer gallery;
    gallery.pointProgramHere();
    gallery.addPhotoShelterAccount("pat@studio.test", "s3cret");
    gallery.addGallery("", "Album Proofs");
    QStringList boxes;
    PlainMessageBox::setPresenter([&](QWidget*, const QString& text, const QString&) { boxes << text; });
    const auto presenterBack = qScopeGuard([] { PlainMessageBox::setPresenter({}); });
    WindowMain* window = openSavedAlbum(QStringLiteral("Compared"));
    ASSERT_TRUE(window && window->currentProject);
    {
        // Cancelled while PhotoShelter takes spread 1: the record knows it.
        PhotoShelterSignIn::waits().uploadStall = 60;
        gallery.setFault(FakeGalleryServer::Endpoint::Upload, FakeGalleryServer::Fault::Slow);
        CCGallery* panel = GalleryPanelParts::albumProofs(*window, boxes);
        ASSERT_TRUE(panel);
        QPointer<WindowGallery> shown = WindowGallery::existing();
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(AlbumTestParts::waitFor([&] { return gallery.uploads().size() == 1; }));
        panel->ZSButtonPictureCancel_Action();
        ASSERT_TRUE(AlbumTestParts::waitFor([&] { return shown.isNull(); }));
        gallery.setFault(FakeGalleryServer::Endpoint::Upload, FakeGalleryServer::Fault::None);
        PhotoShelterSignIn::waits() = PhotoShelterSignIn::Waits{};
    }
    CCGallery* panel = GalleryPanelParts::albumProofs(*window, boxes);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(window->CCZeel1()));
    // From now on the photos read are the comparison's.
    std::atomic<bool> comparing{false};
    HeldDecodes held([&comparing] { return comparing.load(); });
    comparing = true;
    const int code = runUntilTheProgramEnds([&] {
        panel->ZSButtonPictureUpload_Action();
        pressQuitOnceHeld(window, held);
    });
    EXPECT_EQ(code, 0) << "the program went on after the quit";
    EXPECT_GT(held.batches(), 0) << "the comparison read no photo";
    ASSERT_TRUE(AlbumTestParts::waitFor([&] { return held.noneHeld(); }, Patience::kMs));
    EXPECT_FALSE(held.heldToTheEnd()) << "the photo being read went on after the quit";
    EXPECT_EQ(gallery.uploads().size(), 1) << "nothing more was sent";
}
