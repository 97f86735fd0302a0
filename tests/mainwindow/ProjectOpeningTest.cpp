// Opening an album as it can go wrong: a read that fails in any way, and a
// close or a quit while the file is still being read. The album on show
// stays as it was in every case; the reading is a stand-in that throws, or
// waits until the test lets it go.
#include "support/Patience.h"
#include "MenuFixture.h"

#include "app/Exceptions.h"
#include "app/GuiGiveWay.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/ProjectOpenRead.h"
#include "model/GroupHooks.h"
#include "model/FrameWatch.h"
#include "model/PictureSource.h"
#include "model/ZeelGroup.h"

#include <QDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

class ProjectOpeningTest : public MenuFixture {
protected:
    void TearDown() override
    {
        // An abandoned read ends on its own; nothing of this test may be
        // left to it.
        EXPECT_TRUE(QTest::qWaitFor([] { return ProjectOpening::readsUnderway() == 0; }, Patience::kMs));
        ProjectOpening::installReader({});
        MenuFixture::TearDown();
    }
    // An album on show with a change its file does not hold.
    void showEditedAlbum()
    {
        openWindow();
        window->OpenRecentProject(writeAlbum(QStringLiteral("Shown")));
        ASSERT_TRUE(window->currentProject);
        edit();
        shown = window->currentProject;
        answers.clear();
        host.autosaveDeletes.clear();
    }
    // An album of one spread holding one group of `photos` (paths within the
    // home folder) laid out by `layout`, saved as albums/<name>.Folvane; its
    // file's path.
    QString savedOneGroupAlbum(const QString& name, QSizeF albumSize, QSizeF groupSize, const QStringList& photos,
                               const QString& layout)
    {
        FolvaneProject album;
        album.Name = name;
        album.setWidth(albumSize.width());
        album.setHeight(albumSize.height());
        album.DPI = 300;
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        ZeelGroupPtr group = ZeelGroup::create();
        group->t = std::make_shared<Template>();
        group->baseLayer = Layer::create();
        for (const QString& photoPath : photos) {
            LayerPtr photo = Layer::create();
            photo->ImagePath = QDir(home.path()).filePath(photoPath);
            group->baseLayer->sublayers << photo;
        }
        group->LayoutCode = layout;
        group->setWidth(groupSize.width());
        group->setHeight(groupSize.height());
        spread->ZeelGroups << group;
        album.Spreads << spread;
        album.vqp = QDir(home.path()).filePath(QStringLiteral("albums/%1.Folvane").arg(name));
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    }
    std::shared_ptr<FolvaneProject> shown;
};

// A reading that waits until it is let go (the stand-in for a long album on
// a slow disk). Shared with the thread, which may outlive the test's frame.
struct HeldReading {
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    ProjectOpening::Reader reader()
    {
        return [this](FolvaneProject& album, const QString& path) {
            started = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return album.LoadProjectFromFile(path, false);
        };
    }
};

} // namespace

TEST_F(ProjectOpeningTest, EveryFailureOfTheReadIsToldOnceByItsCauseAndTheAlbumOnShowStays)
{
    showEditedAlbum();
    const QString next = writeAlbum(QStringLiteral("Next"));
    const QString nextName = QStringLiteral("\u201CNext.Folvane\u201D");
    const struct {
        const char* what;
        std::function<void()> thrower;
        QString told;
    } cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); },
         nextName + " was not opened: the computer ran out of memory while reading it."},
        {"a failure of the program's own kind", [] { throw IOException(QStringLiteral("The disk went away.")); },
         nextName + " was not opened: The disk went away."},
        {"a standard failure", [] { throw std::length_error("vector too long"); },
         nextName + " was not opened: vector too long"},
        {"a missing object", [] { throw NilObjectException(QStringLiteral("no spread")); },
         "There was an error opening that project. Can you please send that project to our support team?"},
        {"something else", [] { throw 42; },
         "There was an error opening that project. Can you please send that project to our support team?"},
    };
    // Each way in: File › Open, the recent list, the call every other way
    // in makes.
    const std::function<void()> waysIn[] = {
        [&] {
            answers.pushFile(next);
            window->Open()->trigger();
        },
        [&] {
            prefs->AddRecentProject(next);
            window->setupRecentMenu();
            window->OpenRecent()->actions().first()->trigger();
        },
        [&] { window->OpenRecentProject(next); },
    };
    for (const auto& c : cases) {
        for (size_t way = 0; way < std::size(waysIn); ++way) {
            ProjectOpening::installReader([&c](FolvaneProject&, const QString&) -> bool {
                c.thrower();
                return true;
            });
            answers.clear();
            waysIn[way]();
            QStringList told = answers.askedTexts();
            if (way == 0 && !told.isEmpty())
                told.removeFirst(); // the Open dialog
            EXPECT_EQ(told, QStringList{c.told}) << c.what << ", way in " << way;
            EXPECT_EQ(window->currentProject, shown) << c.what;
            EXPECT_TRUE(window->hasUnsavedChanges()) << c.what;
            EXPECT_TRUE(host.autosaveDeletes.isEmpty()) << c.what << ": the autosave copy stays";
            prefs->DeleteValue(QStringLiteral("recentProject"));
        }
    }
    // The reading as it is opens the file again.
    ProjectOpening::installReader({});
    answers.clear();
    answers.pushButton(1); // Don't Save
    window->OpenRecentProject(next);
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Name, "Next");
}

// A project file in UTF-16 without a byte-order mark ("\0<" at its start),
// whose internal subset would grow a tree of any size: refused by its first
// zero byte on every way in, the autosave copy a project is opened from
// included, told once by its cause; the album on show stays.
TEST_F(ProjectOpeningTest, AFileTheParserWouldReadAsUtf16IsRefusedOnEveryWayInByItsCause)
{
    showEditedAlbum();
    QByteArray laughs = "<!ENTITY l0 \"<zeelgroup layoutCode='1/0'><layer/></zeelgroup>\">";
    for (int level = 1; level <= 3; ++level)
        laughs += "<!ENTITY l" + QByteArray::number(level) + " \""
                  + QByteArray("&l" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
    const QByteArray ascii = "<!DOCTYPE root [" + laughs + "]><root><album><spread>&l3;</spread></album></root>";
    QByteArray utf16;
    for (const char c : ascii)
        utf16 += QByteArray(1, '\0') + c;
    const QString folder = QDir(home.path()).filePath(QStringLiteral("albums"));
    const QString hostile = QDir(folder).filePath(QStringLiteral("Wide.Folvane"));
    const QString withCopy = writeAlbum(QStringLiteral("Kept"));
    const QString copy = QDir(folder).filePath(QStringLiteral("Kept autosave.Folvane"));
    for (const QString& path : {hostile, copy}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(utf16), utf16.size());
    }
    const QString refusal = QStringLiteral("This project file has a zero byte (byte 1), which the UTF-8 text of a "
                                           "project file cannot have (UTF-16 and UTF-32 text has them), so it was not "
                                           "opened.");
    const struct {
        const char* what;
        std::function<void()> open;
        int questionsFirst; // asked before the refusal
    } waysIn[] = {
        {"File > Open",
         [&] {
             answers.pushFile(hostile);
             window->Open()->trigger();
         },
         1},
        {"the recent list",
         [&] {
             prefs->AddRecentProject(hostile);
             window->setupRecentMenu();
             window->OpenRecent()->actions().first()->trigger();
         },
         0},
        {"its autosave copy",
         [&] {
             answers.pushYes(); // open the unsaved version
             window->OpenRecentProject(withCopy);
         },
         1},
        {"the call every other way in makes", [&] { window->OpenRecentProject(hostile); }, 0},
    };
    for (const auto& way : waysIn) {
        SCOPED_TRACE(way.what);
        answers.clear();
        way.open();
        const QStringList told = answers.askedTexts().mid(way.questionsFirst);
        EXPECT_EQ(told, QStringList{refusal});
        EXPECT_EQ(window->currentProject, shown);
        EXPECT_TRUE(window->hasUnsavedChanges());
        EXPECT_TRUE(QFile::exists(copy)) << "the copy that was refused stays";
        EXPECT_FALSE(prefs->getRecentProjects().contains(copy));
        prefs->DeleteValue(QStringLiteral("recentProject"));
    }
}

TEST_F(ProjectOpeningTest, ACloseOrAQuitDuringTheReadAbandonsItAtOnceAndAsksAboutTheAlbumOnShowOnce)
{
    const struct {
        const char* what;
        std::function<void(WindowMain&)> end;
    } ends[] = {
        {"the window's close", [](WindowMain& w) { w.close(); }},
        {"the quit keys", [](WindowMain& w) { QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier); }},
        {"File > Quit", [](WindowMain& w) { w.menus()->item(QStringLiteral("FileQuit"))->trigger(); }},
    };
    for (const auto& e : ends) {
        showEditedAlbum();
        const QString next = writeAlbum(QStringLiteral("Next"));
        auto held = std::make_shared<HeldReading>();
        ProjectOpening::installReader([held, reader = held->reader()](FolvaneProject& a, const QString& p) {
            return reader(a, p);
        });
        answers.pushButton(1); // Don't Save, asked by the close
        bool endedDuringTheRead = false;
        QTimer::singleShot(0, window.get(), [&] {
            endedDuringTheRead = ProjectOpening::readsUnderway() == 1;
            e.end(*window);
        });
        window->OpenRecentProject(next);

        // Back at once, the read still held.
        EXPECT_TRUE(endedDuringTheRead) << e.what;
        EXPECT_EQ(ProjectOpening::readsUnderway(), 1) << e.what << ": nothing waited for the read";
        EXPECT_FALSE(window->isVisible()) << e.what;
        EXPECT_EQ(answers.askedTexts(), QStringList{saveQuestion("Shown")}) << e.what;
        EXPECT_EQ(window->currentProject, shown) << e.what;

        // Let go, the read ends on its thread and nothing of it comes in.
        held->release = true;
        EXPECT_TRUE(QTest::qWaitFor([] { return ProjectOpening::readsUnderway() == 0; }, Patience::kMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->currentProject, shown) << e.what;
        EXPECT_EQ(answers.asked().size(), 1) << e.what;
        window.reset();
    }
}

TEST_F(ProjectOpeningTest, ClicksAndKeysDuringTheReadReachNoWindowAndCancelledCloseLetsTheReadGoOn)
{
    showEditedAlbum();
    const QString next = writeAlbum(QStringLiteral("Next"));
    auto held = std::make_shared<HeldReading>();
    ProjectOpening::installReader([held, reader = held->reader()](FolvaneProject& a, const QString& p) {
        return reader(a, p);
    });
    int closeProjects = 0;
    window->menuCommandWatch = [&](const QString& handler, int) {
        closeProjects += handler.contains(QLatin1String("CloseProject"));
        return true;
    };
    answers.pushButton(2);  // Cancel, asked by the close
    answers.pushButton(1);  // Don't Save, asked once the album is read
    bool answeredMeanwhile = false;
    QTimer::singleShot(0, window.get(), [&] {
        // Close Project's keys and a click do nothing meanwhile.
        QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 20));
        // A question shown meanwhile takes its answer.
        QDialog question(window.get());
        question.setModal(true);
        auto* button = new QPushButton(QStringLiteral("Don't Save"), &question);
        QObject::connect(button, &QPushButton::clicked, [&] { answeredMeanwhile = true; });
        question.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        question.close();
        // The close asks, and its Cancel keeps the window and the read.
        window->close();
        held->release = true;
    });
    window->OpenRecentProject(next);
    EXPECT_EQ(closeProjects, 0);
    EXPECT_TRUE(answeredMeanwhile);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Name, "Next");
    EXPECT_EQ(answers.askedTexts(), QStringList({saveQuestion("Shown"), saveQuestion("Shown")}));
}

TEST_F(ProjectOpeningTest, AFailureOfTheFirstDrawingIsToldOnceAndTheAlbumOnShowStaysOnItsSpread)
{
    showEditedAlbum();
    window->CCZeel1()->loadFolvaneProjectCurrentSpread(1, true);
    const QString title = window->windowTitle();
    // An album whose first spread holds a group of two photos: its first
    // showing asks the image strip for their thumbnails, which the stand-in
    // lookup fails on the GUI thread, as the stand-in loader fails a load
    // there (the strip's and the thumbnails' workers are not asked).
    const QString next = savedOneGroupAlbum(QStringLiteral("Next"), QSizeF(960, 320), QSizeF(400, 200),
                                            {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, QStringLiteral("2/0"));
    const auto restore = qScopeGuard([] {
        PictureSource::restoreDefaults();
        GroupHooks::installStripLookup({});
    });
    const QString nextName = QStringLiteral("\u201CNext.Folvane\u201D");
    const struct {
        const char* what;
        std::function<void()> thrower;
        QString told;
    } cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); },
         nextName + " was not opened: the computer ran out of memory while drawing it."},
        {"a failure of the program's own kind", [] { throw IOException(QStringLiteral("The disk went away.")); },
         nextName + " was not opened: The disk went away."},
        {"a standard failure", [] { throw std::length_error("vector too long"); },
         nextName + " was not opened: vector too long"},
    };
    // File › Open, the recent list, the call every other way in makes.
    const std::function<void()> waysIn[] = {
        [&] { window->Open()->trigger(); },
        [&] {
            window->setupRecentMenu();
            for (QAction* item : window->OpenRecent()->actions())
                if (item->text().contains(QLatin1String("Next")))
                    item->trigger();
        },
        [&] { window->OpenRecentProject(next); },
    };
    for (const auto& c : cases) {
        PictureSource::install(
            [&c](const QString&, const QString&, bool, const QString&, const PictureSource::PrintLoad&)
                -> std::optional<LoadedPicture> {
                if (QThread::currentThread() == QCoreApplication::instance()->thread())
                    c.thrower();
                return std::nullopt;
            },
            [](const QString&) { return ImageFrame(); });
        GroupHooks::installStripLookup([&c](const QString&) {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                c.thrower();
            return QImage();
        });
        for (size_t way = 0; way < std::size(waysIn); ++way) {
            SCOPED_TRACE(testing::Message() << c.what << ", way in " << way);
            prefs->AddRecentProject(next);
            const QStringList recent = prefs->getRecentProjects();
            answers.clear();
            if (way == 0)
                answers.pushFile(next); // chosen in the Open dialog
            answers.pushButton(1); // Don't Save: the album read is to replace it
            waysIn[way]();
            QCoreApplication::processEvents(); // what the opening left for later
            QStringList told = answers.askedTexts();
            if (way == 0 && !told.isEmpty())
                told.removeFirst(); // the Open dialog
            EXPECT_EQ(told, (QStringList{saveQuestion("Shown"), c.told}));
            // With its changes (in the album, not its file) and on its spread.
            EXPECT_EQ(window->currentProject, shown);
            EXPECT_TRUE(window->hasUnsavedChanges());
            EXPECT_EQ(window->CCZeel1()->currentSpread, shown->Spreads.at(1));
            EXPECT_EQ(window->windowTitle(), title);
            EXPECT_EQ(prefs->getRecentProjects(), recent) << "nothing recorded";
        }
    }
    // Drawn as it is, the album opens.
    PictureSource::restoreDefaults();
    GroupHooks::installStripLookup({});
    answers.clear();
    answers.pushButton(1); // Don't Save
    window->OpenRecentProject(next);
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Name, "Next");
}

// The thread that reads an album also looks at its photos' files, from
// their paths: the read hands over each photo that gives no picture, once,
// in the order the album names them, with its cause, so that the window
// marks and names them without a look at a file of its own.
TEST_F(ProjectOpeningTest, TheReadHandsOverThePhotosWhoseFilesGiveNoPicture)
{
    // As the application checks: gone, not a file, or empty.
    PictureSource::installGoneCheck([](const QString& path) {
        const QFileInfo file(path);
        return !file.isFile() || file.size() == 0;
    });
    const auto restore = qScopeGuard([] { PictureSource::restoreDefaults(); });
    const QString shoot = home.path() + "/shoot";
    QDir().mkpath(shoot);
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(shoot + "/sound.jpg"));
    QFile empty(shoot + "/empty.jpg");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile text(shoot + "/notes.jpg");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a photo");
    text.close();

    FolvaneProject album;
    album.Name = QStringLiteral("Faulty");
    album.setWidth(96);
    album.setHeight(32);
    album.DPI = 300;
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    album.Spreads << spread;
    album.Images = {shoot + "/sound.jpg", shoot + "/gone.jpg", shoot + "/empty.jpg", shoot + "/notes.jpg",
                    shoot + "/gone.jpg"};
    QDir().mkpath(home.path() + "/albums");
    album.vqp = home.path() + "/albums/Faulty.Folvane";
    ASSERT_TRUE(album.save(false, QString()));

    ProjectOpening opening;
    const ProjectOpenRead opened = opening.read(album.vqp);
    ASSERT_TRUE(opened.read);
    QStringList found;
    for (const PhotosGone::FaultyPhoto& faulty : opened.photosFaulty)
        found << QFileInfo(faulty.path).fileName() + ": " + QString::number(int(faulty.fault));
    // Each once, in the order of the album as read; the sound photo not.
    const QHash<QString, PhotoFault> causes{{"gone.jpg", PhotoFault::Missing},
                                            {"empty.jpg", PhotoFault::NoPicture},
                                            {"notes.jpg", PhotoFault::OtherKind}};
    QStringList expected;
    for (const QString& path : opened.project->Images) {
        const QString name = QFileInfo(path).fileName();
        const QString line = name + ": " + QString::number(int(causes.value(name)));
        if (causes.contains(name) && !expected.contains(line))
            expected << line;
    }
    ASSERT_EQ(expected.size(), 3);
    EXPECT_EQ(found, expected);
}

namespace {
// The first drawing of a group on the GUI thread, seen as it begins: the
// quit keys are pressed there, taken when the window next answers.
struct QuitAtTheFirstDrawing : FrameWatch {
    WindowMain* window = nullptr;
    bool pressed = false;
    void picturesNeeded(ZeelGroup&) override
    {
        if (pressed)
            return;
        pressed = true;
        QTimer::singleShot(0, window, [w = window] { QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier); });
    }
    void framesMade(ZeelGroup&) override {}
};
} // namespace

// A group of thousands of photos takes seconds to show the first time: a
// quit pressed then ends the showing where it is. The window closes without
// a question (nothing was changed), shows no album, and the album's file is
// as it was; the album on show before had been asked about already.
TEST_F(ProjectOpeningTest, AQuitDuringTheFirstShowingOfALargeGroupEndsItAndAsksNothing)
{
    GuiGiveWay::setTiming(0, 0);
    const auto timing = qScopeGuard([] { GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs); });
    showEditedAlbum();
    QStringList photos;
    for (int i = 0; i < 3000; ++i)
        photos << QStringLiteral("gone/%1.jpg").arg(i);
    const QString path = savedOneGroupAlbum(QStringLiteral("Many"), QSizeF(7200, 3600), QSizeF(7000, 3400), photos,
                                            QStringLiteral("1/0"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    answers.pushButton(1); // Don't Save, for the album on show before the read is taken
    QuitAtTheFirstDrawing quit;
    quit.window = window.get();
    {
        const FrameWatch::Scope watching(&quit);
        window->OpenRecentProject(path);
    }
    ASSERT_TRUE(quit.pressed) << "the album was not drawn";
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }, Patience::kMs));
    EXPECT_EQ(window->currentProject, nullptr) << "the showing went on to its end before the quit";
    EXPECT_EQ(answers.askedTexts(), QStringList{saveQuestion("Shown")}) << "the quit asked about the album read";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}
