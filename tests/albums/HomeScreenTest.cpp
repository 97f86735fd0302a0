// The home screen tried as a user would: recent albums listed newest first
// with the desktop's autosave copies, the selected album's card and cover,
// opening from the list and by browsing, the new-album panel.
#include "support/Patience.h"
#include "../model/GroupFixtures.h"
#include "DrawnGroup.h"
#include "support/HeldMount.h"
#include "support/PhotographBox.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include "albums/CCBaseCamp.h"
#include "albums/CCMyAlbums.h"
#include "albums/CCNewProject.h"
#include "albums/HomeScreenHost.h"
#include "albums/HomeScreenThreads.h"
#include "albums/NotificationList.h"
#include "albums/NewAlbumForms.h"
#include "albums/PaintedCanvas.h"
#include "editor/pictures/CanvasDecode.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/AutosaveCopy.h"
#include "app/HandOff.h"
#include "app/LooksBeside.h"
#include "app/TaskMemory.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "prefs/Preferences.h"
#include "render/DesignTimePicture.h"
#include "render/PlacementRepair.h"
#include "render/RenderCopy.h"
#include "render/SpreadThumbnails.h"
#include "widgets/WQListbox.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLightSmall.h"
#include "widgets/controls/DesktopOpen.h"

#include <optional>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// The main window as the home screen sees it: opening replaces the album.
class FakeMainWindow : public HomeScreenHost {
public:
    FolvaneProject* openAlbum() const override { return current.get(); }
    void OpenRecentProject(const QString& path) override
    {
        opened << path;
        if (refuse || !QFileInfo(path).isFile())
            return;
        current = std::make_shared<FolvaneProject>(path, true);
    }
    bool isRegistered() const override
    {
        if (whileLoading)
            whileLoading();
        return true;
    }
    void hideEditorFileNames() override { ++fileNamesHidden; }
    // Run each time the home screen asks, also from inside its loading.
    std::function<void()> whileLoading;
    void armEditorTip() override { ++tipsArmed; }
    void showSpreadFeedback(qint64 order) override { feedbackSpreads << order; }
    QList<qint64> feedbackSpreads;

    std::shared_ptr<FolvaneProject> current;
    QStringList opened;
    bool refuse = false;
    int fileNamesHidden = 0;
    int tipsArmed = 0;
};

// Holds every thread of a pool until released: work handed to the pool
// meanwhile waits, not yet begun. The release is a relaxed store, no
// hand-off: what the GUI thread does before it is not ordered before the
// work, as nothing orders the GUI thread's later doings before a read that
// is under way, so the race detector sees any reach of the work into them.
class PoolHold {
public:
    explicit PoolHold(QThreadPool& pool)
    {
        const int threads = pool.maxThreadCount();
        for (int i = 0; i < threads; ++i)
            HandOff::start(pool, [this] {
                {
                    const std::lock_guard held(m_lock);
                    ++m_holding;
                    m_changed.notify_all();
                }
                while (!m_released.load(std::memory_order_relaxed))
                    std::this_thread::yield();
                const std::lock_guard held(m_lock);
                --m_holding;
                m_changed.notify_all();
            });
        std::unique_lock held(m_lock);
        m_changed.wait(held, [&] { return m_holding == threads; });
    }
    // Once every thread held has let go of the hold.
    ~PoolHold()
    {
        release();
        std::unique_lock held(m_lock);
        m_changed.wait(held, [this] { return m_holding == 0; });
    }
    PoolHold(const PoolHold&) = delete;
    PoolHold& operator=(const PoolHold&) = delete;
    void release() { m_released.store(true, std::memory_order_relaxed); }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_holding = 0;
    std::atomic<bool> m_released{false};
};

class HomeScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPrefs = appContext().prefs;
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
    }
    void TearDown() override
    {
        home.reset();
        // The panel does not wait for its looks and reads; the test's end
        // does, before its files go.
        LooksBeside::waitForDone();
        HandOff::waitForDone(HomeScreenThreads::albumFiles());
        HandOff::waitForDone(HomeScreenThreads::coverPhotos());
        DesktopOpen::setOpener({});
        appContext().prefs = m_savedPrefs;
    }

    // An album of `spreads` coloured spreads; `company` empty or a name.
    QString writeAlbum(const QString& name, int spreads = 2, const QString& company = QString(),
                       const QString& folder = QString())
    {
        FolvaneProject album;
        album.Name = name;
        album.setWidth(7087);
        album.setHeight(3543);
        album.DPI = 300;
        album.Units = QStringLiteral("mm");
        album.AlbumCompany = company;
        for (int i = 0; i < spreads; ++i) {
            SpreadPtr spread = Spread::create();
            spread->vqp = &album;
            spread->Order = i;
            spread->bgColor = Color::fromQColor(QColor(200, 40, 40));
            album.Spreads << spread;
        }
        const QString dir = folder.isEmpty() ? temp.path() + QStringLiteral("/Albums") : folder;
        QDir().mkpath(dir);
        album.vqp = dir + QLatin1Char('/') + name + QStringLiteral(".Folvane");
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    }

    // An album of one 600 x 300 spread whose one group holds the photo at
    // `photo` (which need not exist), listed as the newest recent album.
    QString writeOnePhotoAlbum(const QString& name, const QString& photo)
    {
        FolvaneProject album;
        album.Name = name;
        album.setWidth(600);
        album.setHeight(300);
        album.DPI = 300;
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        auto group = std::make_shared<ZeelGroup>();
        group->LayoutCode = QStringLiteral("1/0");
        group->baseLayer = std::make_shared<Layer>();
        auto image = std::make_shared<Layer>();
        image->ImagePath = photo;
        group->baseLayer->sublayers << image;
        spread->ZeelGroups << group;
        album.Spreads << spread;
        album.vqp = temp.path() + QLatin1Char('/') + name + QStringLiteral(".Folvane");
        EXPECT_TRUE(album.save(false, QString()));
        prefs->AddRecentProject(album.vqp);
        return album.vqp;
    }

    // The home screen, once its list's albums have been read.
    void makeHome()
    {
        home = std::make_unique<CCBaseCamp>(&mainWindow);
        home->resize(1042, 572);
        home->show();
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->albumsPending(); }, Patience::kMs));
    }
    CCMyAlbums* albums() const { return home->CCMyAlbums1(); }
    WQListbox* list() const { return albums()->ListboxMyAlbums(); }
    QStringList rows() const
    {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->text();
        return names;
    }
    // The cover box says `message`, its drawing looking at the card's file
    // again, within the limit.
    bool coverSays(const QString& message) const
    {
        return QTest::qWaitFor(
            [&] {
                albums()->Canvas1()->grab();
                return albums()->coverMessage() == message;
            },
            20000);
    }
    QStringList cardLines() const
    {
        return {albums()->ZSLabelLightAlbumCompany()->text(), albums()->ZSLabelLightAlbumSize()->text(),
                albums()->ZSLabelLightSpreadCount()->text(), albums()->ZSLabelLightModification()->text()};
    }

    TempHome temp;
    std::unique_ptr<Preferences> prefs;
    FakeMainWindow mainWindow;
    std::unique_ptr<CCBaseCamp> home;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
};

TEST_F(HomeScreen, ListsRecentAlbumsNewestFirstAfterTheDesktopsAutosaveCopies)
{
    const QString a = writeAlbum(QStringLiteral("Alpha"));
    const QString b = writeAlbum(QStringLiteral("Beta"));
    const QString gone = writeAlbum(QStringLiteral("Gone"));
    prefs->AddRecentProject(a);
    prefs->AddRecentProject(gone);
    prefs->AddRecentProject(b);
    QFile::remove(gone);
    // An unsaved album's autosave copy on the desktop.
    writeAlbum(QStringLiteral("Draft autosave"), 1, QString(), temp.desktopDir());
    // A listed file that is no project at all still gets its row.
    const QString broken = temp.path() + QStringLiteral("/Albums/Broken.Folvane");
    {
        QFile out(broken);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\x01\x02 not xml <<<");
    }
    prefs->AddRecentProject(broken);

    makeHome();
    EXPECT_EQ(rows(), QStringList({"Draft autosave", "Broken", "Beta", "Alpha"}));
    EXPECT_TRUE(answers.asked().isEmpty()) << "the list reads quietly: " << answers.askedTexts().join('|').toStdString();
    EXPECT_EQ(list()->currentRow(), 0);
    // Moved back, it is listed again; the editor's file names go off.
    writeAlbum(QStringLiteral("Gone"));
    albums()->loadAlbums();
    EXPECT_EQ(rows().size(), 5);
    EXPECT_EQ(mainWindow.fileNamesHidden, 1);
}

// A desktop copy is listed by the album it records, marked as an unsaved
// copy: the never-saved Jones's second copy is Jones's, the saved "Jones 2"
// copy is that album's, whatever numbers their file names took; a copy
// without a record keeps its file's name.
TEST_F(HomeScreen, ADesktopCopyIsListedByTheAlbumItRecords)
{
    const auto writeCopy = [this](const QString& fileName, const Autosave::CopyRecord& record) {
        FolvaneProject album;
        album.setWidth(7087);
        album.setHeight(3543);
        album.DPI = 300;
        album.writingCopy = record;
        album.vqp = temp.desktopDir() + QLatin1Char('/') + fileName;
        ASSERT_TRUE(album.save(false, QString()));
    };
    QDir().mkpath(temp.desktopDir());
    writeCopy(QStringLiteral("Jones 2 autosave.Folvane"), {QString(), QStringLiteral("Jones")});
    writeCopy(QStringLiteral("Jones 2 2 autosave.Folvane"), {QStringLiteral("Jones 2.Folvane"), QStringLiteral("Jones 2")});
    writeCopy(QStringLiteral("My New Album 3 autosave.Folvane"), {QString(), QString()});
    writeAlbum(QStringLiteral("Old autosave"), 1, QString(), temp.desktopDir());

    makeHome();
    QStringList listed = rows();
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Jones 2 autosave", "Jones autosave", "My New Album autosave", "Old autosave"}));
}

// A row's read or a cover photo's decode that finds no memory, to read or
// to tell it, or whose call back finds none, still ends its wait: the row
// stays (without its album when the read failed), the card ends its cover,
// and nothing waits for ever.
TEST_F(HomeScreen, ARowWhoseReadFindsNoMemoryToBeToldStillEndsTheFill)
{
    const QString photo = temp.path() + QStringLiteral("/smith.jpg");
    ASSERT_TRUE(QImage(QSize(120, 80), QImage::Format_RGB32).save(photo, "JPEG"));
    writeOnePhotoAlbum(QStringLiteral("Smith"), photo);
    makeHome();
    using Telling = TaskMemory::ShortForTests::Telling;
    struct Case {
        const char* name;
        bool tellingShort; // else its call back
        bool albumBehind;
    };
    const Case cases[] = {
        {"the read and its telling find no memory", true, false},
        {"its call back finds none", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<TaskMemory::ShortForTests> tellingShort;
        std::optional<HandOff::QueueShortForTests> callBackShort;
        if (c.tellingShort)
            tellingShort.emplace(Telling::ShortToo);
        else
            callBackShort.emplace();
        albums()->loadAlbums();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->albumsPending(); }, Patience::kMs))
            << "the list waited for a read that was never told";
        EXPECT_TRUE(QTest::qWaitFor([this] { return !albums()->coverPending(); }, Patience::kMs))
            << "the card waited for a cover photo that was never told";
        EXPECT_EQ(rows(), QStringList{"Smith"});
        EXPECT_EQ(bool(albums()->rowProject(0)), c.albumBehind);
    }
}

// The rows come at once and their albums beside the window (a long album's
// file takes longer to read than the window may wait); a fill's reads that
// come back after the next fill are dropped.
TEST_F(HomeScreen, TheRowsComeAtOnceAndTheirAlbumsAsTheyAreRead)
{
    const QString large = writeAlbum(QStringLiteral("Large"), 1000);
    const QString small = writeAlbum(QStringLiteral("Small"), 2);
    const QString broken = temp.path() + QStringLiteral("/Albums/Broken.Folvane");
    {
        QFile out(broken);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("not a project <<<");
    }
    for (const QString& file : {large, broken, small})
        prefs->AddRecentProject(file);
    makeHome();
    int completeFills = 0;
    QObject::connect(albums(), &CCMyAlbums::albumsRead, [&] { ++completeFills; });

    albums()->loadAlbums();
    EXPECT_EQ(rows(), QStringList({"Small", "Broken", "Large"}));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_TRUE(albums()->albumsPending());
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(albums()->rowProject(row)) << "read on the GUI thread: row " << row;
    // The card names the row and tells nothing of its file while it waits.
    EXPECT_FALSE(albums()->cp);
    EXPECT_TRUE(albums()->coverPending());
    EXPECT_EQ(albums()->coverMessage(), "");
    EXPECT_EQ(albums()->ZSLabelHeadingAlbumName()->text(), "Small");
    albums()->Canvas1()->grab();
    EXPECT_TRUE(albums()->ZSButtonPicture1()->isVisible()) << "the card's controls stay for the coming album";

    // Filled again before any read came back: a newer album, and Small
    // changed on disk.
    writeAlbum(QStringLiteral("Small"), 3);
    prefs->AddRecentProject(writeAlbum(QStringLiteral("Newest"), 1));
    albums()->loadAlbums();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->albumsPending(); }, Patience::kMs));
    HandOff::waitForDone(HomeScreenThreads::albumFiles()); // the first fill's reads are over too
    QApplication::processEvents();
    EXPECT_EQ(completeFills, 1);
    ASSERT_EQ(rows(), QStringList({"Newest", "Small", "Broken", "Large"}));
    for (int row = 0; row < 4; ++row) {
        ASSERT_TRUE(albums()->rowProject(row)) << row;
        EXPECT_EQ(albums()->rowProject(row)->vqp.toStdString(), albums()->rowPath(row).toStdString())
            << "an earlier fill's album in row " << row;
    }
    EXPECT_EQ(albums()->rowProject(1)->Spreads.size(), 3);
    EXPECT_EQ(albums()->rowProject(3)->Spreads.size(), 1000);
    // The card shows the first row's album once it has come.
    EXPECT_EQ(albums()->cp, albums()->rowProject(0));
    EXPECT_FALSE(albums()->coverPending());
    EXPECT_EQ(albums()->ZSLabelHeadingAlbumName()->text(), "Newest");
    EXPECT_EQ(cardLines()[1], "1 spreads");
    EXPECT_FALSE(albums()->cpSpreadPic.isNull());

    // A file that is no project keeps its row; its card says why there is
    // no cover.
    list()->setCurrentRow(2);
    EXPECT_EQ(albums()->cp, albums()->rowProject(2));
    EXPECT_EQ(albums()->rowProject(2)->GalvoAlbID, -1);
    EXPECT_TRUE(coverSays("Images not found")) << albums()->coverMessage().toStdString();
    EXPECT_EQ(cardLines()[1], "0 spreads");
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
}

// A recent album on a disk that does not answer (a share whose server
// sleeps, a stopped FUSE daemon): the list and its other albums come as
// ever, the album's row waits, its card says for what, a fill again while
// it waits looks at that file no second time, and once the disk answers
// the album joins its row. The window never waits for the disk.
TEST_F(HomeScreen, ARecentAlbumOnADiskThatDoesNotAnswerWaitsInItsRowAlone)
{
    if (const QString why = HeldMount::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    HeldMount disk(temp.path() + QStringLiteral("/share"));
    ASSERT_TRUE(disk.mounted());
    prefs->AddRecentProject(writeAlbum(QStringLiteral("Asleep"), 3, QString(), disk.path()));
    prefs->AddRecentProject(writeAlbum(QStringLiteral("Awake"), 2));
    disk.hold();

    home = std::make_unique<CCBaseCamp>(&mainWindow);
    home->resize(1042, 572);
    home->show();
    ASSERT_TRUE(disk.waitForALook())
        << (disk.windowWaited() ? "the window waited for the disk" : "nothing looked at the disk");
    ASSERT_TRUE(QTest::qWaitFor([this] { return albums()->rowProject(0) != nullptr; }, Patience::kMs));
    EXPECT_EQ(rows(), QStringList({"Awake", "Asleep"}));
    EXPECT_EQ(albums()->rowProject(0)->Spreads.size(), 2);
    EXPECT_TRUE(albums()->rowAlbumPending(1));
    EXPECT_TRUE(albums()->albumsPending());

    list()->setCurrentRow(1);
    EXPECT_EQ(albums()->ZSLabelHeadingAlbumName()->text(), "Asleep");
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return albums()->coverMessage() == "Waiting for the disk that holds this album to answer"; }, Patience::kMs))
        << albums()->coverMessage().toStdString();

    // Back on the home screen while the disk still sleeps.
    albums()->loadAlbums();
    ASSERT_TRUE(QTest::qWaitFor([this] { return albums()->rowProject(0) != nullptr; }, Patience::kMs));
    EXPECT_EQ(rows(), QStringList({"Awake", "Asleep"}));
    EXPECT_EQ(disk.looksWaiting(), 1) << "the sleeping file was looked at again";
    EXPECT_FALSE(disk.windowWaited()) << "the window waited for the disk";

    disk.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->albumsPending(); }, Patience::kMs));
    EXPECT_EQ(rows(), QStringList({"Awake", "Asleep"}));
    ASSERT_TRUE(albums()->rowProject(1));
    EXPECT_EQ(albums()->rowProject(1)->Spreads.size(), 3);
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
}

// A recent album read while its disk answered, whose disk then stopped
// answering (a share's server gone to sleep): what the photographer does
// with its row looks at the file beside the window, which never waits
// there, and each ends as it would have once the disk answers.
TEST_F(HomeScreen, WhatIsDoneWithTheRowOfAnAlbumWhoseDiskStoppedAnsweringEndsOnceItAnswers)
{
    if (const QString why = HeldMount::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QList<QUrl> shown;
    DesktopOpen::setOpener([&](const QUrl& url) {
        shown << url;
        return true;
    });
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<bool(const QString& file)> ended;
    } cases[] = {
        {"its row selected: the card's saved date",
         [&] { list()->setCurrentRow(1); },
         [&](const QString&) { return cardLines()[2].startsWith(QStringLiteral("Last saved ")); }},
        {"Show Project File",
         [&] {
             QMenu menu;
             albums()->ListboxMyAlbums_ConstructContextualMenu(menu);
             albums()->ListboxMyAlbums_ContextualMenuAction(menu.actions().first());
         },
         [&](const QString& file) {
             return shown == QList<QUrl>{QUrl::fromLocalFile(QFileInfo(file).absolutePath())};
         }},
        {"a double-click", [&] { emit list()->itemDoubleClicked(list()->item(1)); },
         [&](const QString& file) { return mainWindow.opened == QStringList{file}; }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldMount disk(temp.path() + QStringLiteral("/share%1").arg(++n));
        ASSERT_TRUE(disk.mounted());
        const QString asleep = writeAlbum(QStringLiteral("Asleep"), 3, QString(), disk.path());
        prefs->AddRecentProject(asleep);
        prefs->AddRecentProject(writeAlbum(QStringLiteral("Awake"), 2));
        makeHome();
        ASSERT_EQ(rows(), QStringList({"Awake", "Asleep"}));
        if (QByteArrayView(c.what) != "its row selected: the card's saved date") {
            list()->setCurrentRow(1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !cardLines()[1].isEmpty(); }, Patience::kMs));
        }
        shown.clear();
        mainWindow.opened.clear();
        disk.hold();
        c.act();
        EXPECT_TRUE(disk.waitForALook()) << (disk.windowWaited() ? "the window waited for the disk"
                                                                 : "nothing looked at the disk");
        EXPECT_FALSE(c.ended(asleep)) << "done before the disk answered";
        disk.release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.ended(asleep); }, Patience::kMs));
        EXPECT_FALSE(disk.windowWaited()) << "the window waited for the disk";
        home.reset();
        LooksBeside::waitForDone();
        HandOff::waitForDone(HomeScreenThreads::albumFiles());
        HandOff::waitForDone(HomeScreenThreads::coverPhotos());
    }
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
}

// A listed file in UTF-16 without a byte-order mark, whose internal subset
// would grow a tree of any size, is refused by the list's quiet read like
// every reading of a project file: its row stays, empty, and nothing is told.
TEST_F(HomeScreen, AListedFileTheParserWouldReadAsUtf16IsRefusedByTheListsRead)
{
    QByteArray laughs = "<!ENTITY l0 \"<spread/>\">";
    for (int level = 1; level <= 4; ++level)
        laughs += "<!ENTITY l" + QByteArray::number(level) + " \""
                  + QByteArray("&l" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
    const QByteArray ascii = "<!DOCTYPE root [" + laughs + "]><root><album>&l4;</album></root>";
    QByteArray utf16;
    for (const char c : ascii)
        utf16 += QByteArray(1, '\0') + c;
    const QString wide = temp.path() + QStringLiteral("/Albums/Wide.Folvane");
    QDir().mkpath(QFileInfo(wide).absolutePath());
    {
        QFile out(wide);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(utf16);
    }
    prefs->AddRecentProject(writeAlbum(QStringLiteral("Plain"), 2));
    prefs->AddRecentProject(wide);
    makeHome();
    albums()->loadAlbums();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->albumsPending(); }, Patience::kMs));
    ASSERT_EQ(rows(), QStringList({"Wide", "Plain"}));
    ASSERT_TRUE(albums()->rowProject(0));
    EXPECT_TRUE(albums()->rowProject(0)->Spreads.isEmpty());
    EXPECT_TRUE(albums()->rowProject(0)->lastReadError.startsWith(QStringLiteral("This project file has a zero byte (byte 1)")))
        << albums()->rowProject(0)->lastReadError.toStdString();
    EXPECT_EQ(albums()->rowProject(1)->Spreads.size(), 2);
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
}

// A layout the reading had to repair is told, as by every read of the file,
// but on the GUI thread: the list reads its files on workers. The list
// reads its files again at every fill (the program fills it twice as it
// starts, and again at every return to it): the repair is told once, and
// again only once the file has changed.
TEST_F(HomeScreen, ARepairMadeByTheListsReadIsToldOnTheGuiThreadOnceForTheFileAsItStands)
{
    FolvaneProject album;
    album.setWidth(600);
    album.setHeight(300);
    album.DPI = 300;
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    auto group = std::make_shared<ZeelGroup>();
    group->LayoutCode = QStringLiteral("3/0"); // three places for its one photo
    group->baseLayer = std::make_shared<Layer>();
    group->baseLayer->sublayers << std::make_shared<Layer>();
    spread->ZeelGroups << group;
    album.Spreads << spread;
    album.vqp = temp.path() + QStringLiteral("/Repaired.Folvane");
    ASSERT_TRUE(album.save(false, QString()));
    prefs->AddRecentProject(album.vqp);

    QStringList told;
    QList<QThread*> tellers;
    Answers::setTestHook([&](const Question& q) {
        told << q.text;
        tellers << QThread::currentThread();
        return Answer{true};
    });
    makeHome();
    const auto fillAgain = [this] {
        albums()->loadAlbums();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->albumsPending(); }, Patience::kMs));
    };
    fillAgain();
    fillAgain();
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].startsWith("We had to repair ")) << told[0].toStdString();
    EXPECT_EQ(tellers[0], QCoreApplication::instance()->thread());

    // Written again (another size), the file's repair is told again, once.
    album.Images << QStringLiteral("/photos/added.jpg");
    ASSERT_TRUE(album.save(false, QString()));
    fillAgain();
    fillAgain();
    Answers::setTestHook({});
    ASSERT_EQ(told.size(), 2) << told.join('|').toStdString();
    EXPECT_TRUE(told[1].startsWith("We had to repair ")) << told[1].toStdString();
}

TEST_F(HomeScreen, TheCardShowsTheSelectedAlbumsDetailsAndCover)
{
    prefs->AddRecentProject(writeAlbum(QStringLiteral("Smith & Jones"), 3, QStringLiteral("Custom")));
    prefs->AddRecentProject(writeAlbum(QStringLiteral("Plain"), 1));
    makeHome();
    // The newest first: no company, so every line moves up.
    const QString saved = QStringLiteral("Last saved ");
    // When it was saved is looked at beside the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardLines()[2].startsWith(saved); }, Patience::kMs));
    QStringList lines = cardLines();
    EXPECT_EQ(lines.mid(0, 2), QStringList({"300 x 300 mm", "1 spreads"}));
    EXPECT_TRUE(lines[2].startsWith(saved)) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "");
    EXPECT_FALSE(albums()->cpSpreadPic.isNull()) << "the first spread is the cover";
    EXPECT_EQ(albums()->ListboxAlbumGalvoNotifications()->count(), 1);
    EXPECT_EQ(albums()->ListboxAlbumGalvoNotifications()->item(0)->text(), "This album isn't synced to Galvorin yet...");

    list()->setCurrentRow(1);
    EXPECT_EQ(albums()->ZSLabelHeadingAlbumName()->text(), "Smith && Jones");
    lines = cardLines();
    EXPECT_EQ(lines.mid(0, 3), QStringList({"Custom", "300 x 300 mm", "3 spreads"}));
    EXPECT_EQ(albums()->cp, albums()->rowProject(1)) << "the row and the card share one album";
    // The name canvas draws the name with a single "&".
    const QImage name = albums()->Canvas2()->grab().toImage();
    EXPECT_FALSE(name.isNull());

    // Selecting the same album again does not read it again.
    const auto shown = albums()->cp;
    albums()->ListboxMyAlbums_Change();
    EXPECT_EQ(albums()->cp, shown);
}

TEST_F(HomeScreen, WithoutACoverTheBoxSaysWhy)
{
    // An album whose first group's image file is missing.
    const QString file = writeOnePhotoAlbum(QStringLiteral("Missing"), temp.path() + QStringLiteral("/nowhere.jpg"));

    makeHome();
    // While its photos are read the box says nothing; then why. The worker
    // may already be done with a file that is not there, so the waiting state
    // is checked only while it lasts.
    if (albums()->coverPending()) {
        EXPECT_EQ(albums()->coverMessage(), "");
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->coverPending(); }, Patience::kMs));
    EXPECT_TRUE(albums()->cpSpreadPic.isNull());
    EXPECT_TRUE(coverSays("Images not found")) << albums()->coverMessage().toStdString();
    EXPECT_EQ(cardLines()[1], "1 spreads");
    QFile::remove(file);
    EXPECT_TRUE(coverSays("File not found")) << albums()->coverMessage().toStdString();
    ASSERT_TRUE(QDir().mkpath(file)); // a folder where the file was
    EXPECT_TRUE(coverSays("File not found")) << albums()->coverMessage().toStdString();
}

// The card is a preview of an album not opened: a photo of its cover that
// cannot be shown (here one whose header claims far too many pixels) shows
// as missing there, and is told only when the album is opened.
TEST_F(HomeScreen, ACoverPhotoRefusedByItsSizeIsNotToldOnTheCard)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::darkYellow);
    QByteArray claim;
    {
        QBuffer out(&claim);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(small.save(&out, "JPG"));
    }
    const qsizetype sof = claim.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (int at : {5, 7}) {
        claim[sof + at] = char(65500 >> 8);
        claim[sof + at + 1] = char(65500 & 0xFF);
    }
    const QString photo = temp.path() + QStringLiteral("/huge.jpg");
    {
        QFile out(photo);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(claim);
    }
    writeOnePhotoAlbum(QStringLiteral("Huge"), photo);

    makeHome();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->coverPending(); }, Patience::kMs));
    QApplication::processEvents();
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
}

// The cover's photos are read on a worker: showing the home screen (after
// Close Project, File > New, a start with such an album on the list) never
// waits for a large album's first spread. That holds for a group kept to its
// page too, fitted to it from its design before the cover is drawn: fitted
// from its photos, each was decoded on the GUI thread, about 9 MB a photo
// all held at once (15 s and 9 GB for a group of 1,000).
TEST_F(HomeScreen, TheCoversPhotosAreReadOffTheGuiThread)
{
    const QString photo = temp.path() + QStringLiteral("/photo.jpg");
    QImage pixels(1200, 800, QImage::Format_RGB32);
    pixels.fill(QColor(30, 140, 200));
    ASSERT_TRUE(pixels.save(photo, "JPG"));

    const struct {
        const char* name;
        bool keptToItsPage;
    } cases[] = {{"Placed", false}, {"Kept", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FolvaneProject album;
        album.Name = QString::fromLatin1(c.name);
        album.setWidth(7200);
        album.setHeight(3600);
        album.DPI = 300;
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        const ZeelGroupPtr group = drawnGroup(3, 100, 100, 1000, 1);
        for (const LayerPtr& item : group->baseLayer->sublayers)
            item->ImagePath = photo;
        group->persistMaxPage = c.keptToItsPage;
        spread->ZeelGroups << group;
        album.Spreads << spread;
        album.vqp = temp.path() + QLatin1Char('/') + album.Name + QStringLiteral(".Folvane");
        ASSERT_TRUE(album.save(false, QString()));
        prefs->AddRecentProject(album.vqp);

        QStringList readOnTheGuiThread;
        PictureSource::install(
            [&readOnTheGuiThread](const QString& path, const QString& size, bool quiet, const QString& profile,
                                  const PictureSource::PrintLoad&) {
                if (QThread::currentThread() == QCoreApplication::instance()->thread())
                    readOnTheGuiThread << path;
                return PictureSource::defaultLoadJPEG(path, size, quiet, profile);
            },
            {});
        makeHome();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->cpSpreadPic.isNull(); }, Patience::kMs));
        PictureSource::restoreDefaults();
        EXPECT_EQ(albums()->cp ? albums()->cp->Name : QString(), album.Name) << "the card shows the newest album";
        EXPECT_TRUE(readOnTheGuiThread.isEmpty()) << readOnTheGuiThread.join(", ").toStdString();
        EXPECT_EQ(albums()->coverMessage(), "");
        home.reset();
    }
}

// A cover of some 140 pixels shows each photo of a group of many in a few
// pixels: its photos are read at the cover's own size, so what it holds as it
// is drawn is about the cover's pixels (before, every photo at "Medium", all
// held until the last was read: 1.3 GB for 260 photos), and it looks as the
// cover drawn from the "Medium" pictures.
TEST_F(HomeScreen, TheCoversPhotosAreReadAtTheCoversSize)
{
    const QString photo = temp.path() + QStringLiteral("/gradient.jpg");
    QImage pixels(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y, qRgb(x * 255 / 1599, y * 255 / 1199, 128));
    ASSERT_TRUE(pixels.save(photo, "JPG", 95));
    constexpr int kPhotos = 60;
    FolvaneProject album;
    album.Name = QStringLiteral("Crowd");
    album.setWidth(7200);
    album.setHeight(3600);
    album.DPI = 300;
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    // A column of small cells on the left page, each showing its whole photo.
    const ZeelGroupPtr group = drawnGroup(kPhotos, 100, 100, 1800, 1);
    for (const LayerPtr& item : group->baseLayer->sublayers) {
        item->ImagePath = photo;
        item->pictureCropLeft = 0;
        item->pictureCropTop = 0;
        item->pictureCropWidth = 1280; // the crop's basis: the photo fitted into 1280 x 1280
        item->pictureCropHeight = 960;
    }
    spread->ZeelGroups << group;
    album.Spreads << spread;
    album.vqp = temp.path() + QStringLiteral("/Crowd.Folvane");
    ASSERT_TRUE(album.save(false, QString()));
    prefs->AddRecentProject(album.vqp);

    makeHome();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->coverPending(); }, Patience::kMs));
    const QImage cover = albums()->cpSpreadPic;
    ASSERT_FALSE(cover.isNull());
    const qint64 coverPixels = qint64(cover.width()) * cover.height();
    EXPECT_LE(albums()->coverPixelsRead(), 2 * coverPixels)
        << kPhotos << " photos on a cover of " << cover.width() << " x " << cover.height();

    // The same cover drawn from every photo at "Medium".
    FolvaneProject read(album.vqp, true);
    const std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*read.Spreads.first());
    const QImage medium = CanvasDecode::decode(photo, 0, ImagingPreferences::colorProfile()).picture;
    ASSERT_FALSE(medium.isNull());
    for (const ZeelGroupPtr& g : copy->ZeelGroups)
        for (const LayerPtr& item : g->baseLayer->sublayers)
            item->setPwithoutshanking(medium);
    QImage expected;
    {
        const OpenAlbum::StandIn thisAlbum(OpenAlbum::Size{read.Width(), read.Height(), read.Trim, read.DPI});
        expected = SpreadRender::drawPlacedAsOnTheCanvas(*copy, [&] {
            return SpreadRender::Thumbnail(*copy, cover.width(), cover.height()).copy();
        });
    }
    ASSERT_EQ(expected.size(), cover.size());
    const QImage a = cover.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    qint64 difference = 0;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                difference += std::abs(d);
                largest = std::max(largest, std::abs(d));
            }
        }
    EXPECT_LE(double(difference) / (3.0 * coverPixels), 3.0) << "largest difference " << largest;
}

// The list's reads and the cover's are handed the settings as they stood
// when each was started: the store they were started with may change or go
// meanwhile (it goes as the program ends, and nothing waits for a read), and
// a read never reaches it, nor the store that takes its place.
TEST_F(HomeScreen, TheReadsKeepTheSettingsTheyWereStartedWithWhateverBecomesOfTheStore)
{
    const QString photo = temp.path() + QStringLiteral("/photo.jpg");
    QImage pixels(1200, 800, QImage::Format_RGB32);
    pixels.fill(QColor(30, 140, 200));
    ASSERT_TRUE(pixels.save(photo, "JPG"));
    FrameStyleRecord wedding = FrameStyleRecord::defaultStyle();
    wedding.name = QStringLiteral("Wedding");
    wedding.maxWidth = 640;
    prefs->setValueTemplate(wedding);
    // A group that names its frame style, as files of earlier versions do.
    const QString file = writeOnePhotoAlbum(QStringLiteral("Styled"), photo);
    {
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray xml = in.readAll();
        in.close();
        ASSERT_TRUE(xml.contains("<zeelgroup "));
        xml.replace("<zeelgroup ", "<zeelgroup template=\"Wedding\" ");
        ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
        in.write(xml);
    }
    const auto replaceTheStore = [this](double weddingWidth) {
        auto fresh = std::make_unique<Preferences>();
        FrameStyleRecord changed = FrameStyleRecord::defaultStyle();
        changed.name = QStringLiteral("Wedding");
        changed.maxWidth = weddingWidth;
        fresh->setValueTemplate(changed);
        appContext().prefs = fresh.get();
        prefs = std::move(fresh); // the store the reads were started with goes
    };

    PoolHold files(HomeScreenThreads::albumFiles());
    PoolHold covers(HomeScreenThreads::coverPhotos());
    home = std::make_unique<CCBaseCamp>(&mainWindow);
    home->resize(1042, 572);
    home->show();
    ASSERT_EQ(rows(), QStringList({"Styled"}));
    ASSERT_TRUE(albums()->albumsPending());
    replaceTheStore(1280);
    files.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->albumsPending(); }, Patience::kMs));
    const std::shared_ptr<FolvaneProject> read = albums()->rowProject(0);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Spreads.size(), 1);
    ASSERT_EQ(read->Spreads.first()->ZeelGroups.size(), 1);
    ASSERT_TRUE(read->Spreads.first()->ZeelGroups.first()->t);
    EXPECT_EQ(read->Spreads.first()->ZeelGroups.first()->t->maxWidth, 640)
        << "the read took the style from a store it was not started with";

    // The album on the card: its cover's photo is read now.
    ASSERT_EQ(albums()->cp, read);
    ASSERT_TRUE(albums()->coverPending());
    replaceTheStore(1920);
    covers.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->cpSpreadPic.isNull(); }, Patience::kMs));
    EXPECT_EQ(albums()->coverMessage(), "");
}

TEST_F(HomeScreen, TheCoverShowsTheFirstSpreadPlacedAsItsCanvasWill)
{
    // After a change of album size the first spread was never shown: its
    // photograph, held to the left page, still has the old album's size and
    // place in the file.
    const QString photo = temp.path() + QStringLiteral("/blue.jpg");
    ASSERT_TRUE(GroupFixtures::solid(400, 300, QColor(30, 60, 220)).save(photo, "JPG"));
    FolvaneProject album;
    album.Name = QStringLiteral("Resized");
    album.setWidth(7200);
    album.setHeight(3600);
    album.DPI = 300;
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    const ZeelGroupPtr group = drawnGroup(1, 100, 100, 1000, 1);
    group->baseLayer->sublayers.first()->ImagePath = photo;
    group->persistMaxPage = true;
    spread->ZeelGroups << group;
    album.Spreads << spread;
    album.vqp = temp.path() + QStringLiteral("/Resized.Folvane");
    ASSERT_TRUE(album.save(false, QString()));
    prefs->AddRecentProject(album.vqp);

    // The canvas: a redraw fits the held groups on the open album, then draws.
    QRectF canvas;
    {
        const GroupFixtures::AlbumScope open(7200, 3600, 0, 300);
        FolvaneProject opened(album.vqp, true);
        Spread& shown = *opened.Spreads.first();
        shown.prepareForDisplay(false);
        shown.handleZGPersists();
        canvas = photographBox(SpreadRender::getDesignTimePicture(shown, 1000, 500, true, -1));
    }
    ASSERT_NEAR(canvas.width(), 0.5, 0.02) << "the photograph fills its page";

    const struct {
        const char* name;
        std::optional<OpenAlbum::Size> open; // the album the editor holds
    } cases[] = {{"no album open", std::nullopt}, {"another album open", OpenAlbum::Size{3000, 1000, 0, 300}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.open)
            OpenAlbum::install([size = *c.open] { return std::optional<OpenAlbum::Size>(size); });
        makeHome();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !albums()->coverPending(); }, Patience::kMs));
        OpenAlbum::install({});
        const QRectF cover = photographBox(albums()->cpSpreadPic);
        EXPECT_NEAR(cover.left(), canvas.left(), 0.03);
        EXPECT_NEAR(cover.top(), canvas.top(), 0.03);
        EXPECT_NEAR(cover.width(), canvas.width(), 0.03);
        EXPECT_NEAR(cover.height(), canvas.height(), 0.03);
        home.reset();
    }
}

TEST_F(HomeScreen, AnEmptyListHidesTheCardsControls)
{
    makeHome();
    EXPECT_EQ(list()->count(), 0);
    EXPECT_FALSE(albums()->cp);
    albums()->Canvas1()->grab();
    EXPECT_FALSE(albums()->ZSButtonPicture1()->isVisible());
    EXPECT_FALSE(albums()->ZSLabelLightAlbumCompany()->isVisible());
    // Opening with nothing selected does nothing, but arms the tip.
    emit albums()->ZSButtonPicture1()->Action();
    EXPECT_TRUE(mainWindow.opened.isEmpty());
    EXPECT_EQ(mainWindow.tipsArmed, 1);
}

TEST_F(HomeScreen, OpeningFromTheListHandsOverCommentsOrShowsTheListAgain)
{
    const QString file = writeAlbum(QStringLiteral("Wedding"), 2);
    prefs->AddRecentProject(file);
    makeHome();
    auto note = std::make_shared<comment>();
    albums()->cp->Spreads[1]->comments << note;

    // Cancelled in the main window: the list comes back.
    mainWindow.refuse = true;
    albums()->OpenRecentProjectMA();
    // Whether the file opens is looked at beside the window first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mainWindow.opened.isEmpty(); }, Patience::kMs));
    EXPECT_EQ(mainWindow.opened, QStringList{file});
    EXPECT_TRUE(albums()->isVisible());

    mainWindow.refuse = false;
    int starts = 0;
    QObject::connect(albums(), &CCMyAlbums::OpenProjectStart, [&] { ++starts; });
    emit list()->itemDoubleClicked(list()->item(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return starts > 0; }, Patience::kMs));
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(mainWindow.current);
    EXPECT_FALSE(albums()->isVisible()) << "the home screen hides the list as the album opens";
    ASSERT_EQ(mainWindow.current->Spreads[1]->comments.size(), 1);
    EXPECT_EQ(mainWindow.current->Spreads[1]->comments[0], note);

    // A file deleted since the list was read: said, and the list stays.
    albums()->setVisible(true);
    mainWindow.current.reset();
    QFile::remove(file);
    mainWindow.opened.clear();
    albums()->OpenRecentProjectMA();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.asked().isEmpty(); }, Patience::kMs));
    EXPECT_TRUE(mainWindow.opened.isEmpty());
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("Error: Cannot open file ")) << answers.askedTexts()[0].toStdString();
    EXPECT_TRUE(albums()->isVisible());
}

TEST_F(HomeScreen, ADoubleClickWhileTheListLoadsOpensItsAlbum)
{
    // Loading the card and the notifications may wait for the proofing
    // service, and the rows take clicks meanwhile (after Close Project the
    // first double-click came in then and was lost).
    prefs->AddRecentProject(writeAlbum(QStringLiteral("Older")));
    prefs->AddRecentProject(writeAlbum(QStringLiteral("Newer")));
    makeHome();
    ASSERT_EQ(rows(), QStringList({"Newer", "Older"}));
    bool clicked = false;
    int asked = 0;
    mainWindow.whileLoading = [&] {
        // The first question comes before the rows are filled.
        if (++asked < 2 || clicked)
            return;
        clicked = true;
        const QPoint row = list()->visualItemRect(list()->item(1)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, row);
    };
    albums()->loadAlbums();
    mainWindow.whileLoading = {};
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mainWindow.opened.isEmpty(); }, Patience::kMs));
    EXPECT_EQ(mainWindow.opened.size(), 1);
    EXPECT_TRUE(!mainWindow.opened.isEmpty() && mainWindow.opened.last().endsWith("Older.Folvane"));
}

TEST_F(HomeScreen, BrowsingOpensAChosenFileThroughTheMainWindow)
{
    makeHome();
    const QString file = writeAlbum(QStringLiteral("Chosen"));
    answers.push(Answer{}); // cancelled: nothing happens
    albums()->BrowseToOpen();
    EXPECT_TRUE(mainWindow.opened.isEmpty());
    EXPECT_TRUE(albums()->isVisible());
    prefs->AddRecentProject(file);
    answers.pushFile(file);
    emit albums()->ZSButtonIconBrowse()->Action();
    EXPECT_EQ(answers.asked()[1].initialPath, QFileInfo(file).absolutePath()) << "where the last album is";
    EXPECT_EQ(mainWindow.opened, QStringList{file});
    ASSERT_TRUE(mainWindow.current);
    EXPECT_FALSE(albums()->isVisible());
    EXPECT_EQ(answers.asked()[1].kind, Question::Kind::OpenFile);
    EXPECT_TRUE(answers.asked()[1].filter.contains("*.Folvane"));
}

TEST_F(HomeScreen, ShowProjectFileOpensTheFolderOfTheSelectedAlbum)
{
    const QString file = writeAlbum(QStringLiteral("Shown"));
    prefs->AddRecentProject(file);
    makeHome();
    QList<QUrl> opened;
    DesktopOpen::setOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    QMenu menu;
    albums()->ListboxMyAlbums_ConstructContextualMenu(menu);
    ASSERT_EQ(menu.actions().size(), 1);
    albums()->ListboxMyAlbums_ContextualMenuAction(menu.actions().first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, Patience::kMs));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(file).absolutePath())});
    // Nothing selected: nothing shown.
    list()->clearSelection();
    albums()->ListboxMyAlbums_ContextualMenuAction(menu.actions().first());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(HomeScreen, PanelsSwapInOnePlaceAndStayCentred)
{
    makeHome();
    CCNewProject* newAlbum = home->CCNewProject1();
    EXPECT_EQ(albums()->x(), 128);
    emit albums()->ZSButtonIcon2()->Action();
    EXPECT_TRUE(newAlbum->isVisible());
    EXPECT_FALSE(albums()->isVisible());
    EXPECT_EQ(newAlbum->pos(), albums()->pos());
    for (const auto& [width, left] : std::vector<std::pair<int, int>>{{1042, 128}, {1043, 128}, {1280, 247}, {700, -43}, {699, -43}}) {
        home->resize(width, 572);
        EXPECT_EQ(newAlbum->x(), left) << width;
        EXPECT_EQ(albums()->x(), left) << width;
    }
    emit newAlbum->ZSButtonIcon5()->Action();
    EXPECT_TRUE(albums()->isVisible());
    EXPECT_FALSE(newAlbum->isVisible());
    EXPECT_EQ(CCBaseCamp::centredLeft(699, 786), -43);
}

TEST_F(HomeScreen, NewAlbumTabsShowOneFormAtTheFormPlace)
{
    int made = 0;
    newAlbumForms().makeCustomForm = [&](QWidget* parent) {
        ++made;
        auto* form = new QWidget(parent);
        form->setObjectName("custom form of its own");
        return form;
    };
    makeHome();
    newAlbumForms().makeCustomForm = {};
    CCNewProject* panel = home->CCNewProject1();
    panel->show();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(panel->CCPresetAlbum1()->isVisible());
    EXPECT_FALSE(panel->CCCustomAlbum1()->isVisible());
    EXPECT_EQ(panel->ZSButtonIconPreset()->state(), "down");

    QTest::mouseClick(panel->ZSButtonIconCustom(), Qt::LeftButton);
    EXPECT_FALSE(panel->CCPresetAlbum1()->isVisible());
    EXPECT_TRUE(panel->CCCustomAlbum1()->isVisible());
    EXPECT_EQ(panel->CCCustomAlbum1()->pos(), QPoint(320, 104));
    EXPECT_EQ(panel->ZSButtonIconPreset()->state(), "up");
    EXPECT_EQ(panel->ZSButtonIconCustom()->state(), "down");
    // Pressing the selected tab again keeps it selected.
    QTest::mouseClick(panel->ZSButtonIconCustom(), Qt::LeftButton);
    EXPECT_EQ(panel->ZSButtonIconCustom()->state(), "down");
    EXPECT_TRUE(panel->CCCustomAlbum1()->isVisible());

    QTest::mouseClick(panel->ZSButtonIconPreset(), Qt::LeftButton);
    EXPECT_TRUE(panel->CCPresetAlbum1()->isVisible());
    EXPECT_EQ(panel->CCPresetAlbum1()->pos(), QPoint(320, 104));
    // Without a preset form the place says so instead of standing empty.
    EXPECT_TRUE(panel->CCPresetAlbum1()->findChild<QWidget*>("LabelFormMissing"));

    // My Albums raises its event once per release over it.
    int back = 0;
    QObject::connect(panel, &CCNewProject::GoToMyAlbums, [&] { ++back; });
    QTest::mouseClick(panel->ZSButtonIcon5(), Qt::LeftButton);
    EXPECT_EQ(back, 1);
}

} // namespace
