#include "PindralFixture.h"
#include "imaging/JpegFixtures.h"
#include "render/RenderFixtures.h"
#include "support/FullDisk.h"
#include "support/PipeInPlace.h"

#include "bridge/CCPindral.h"
#include "bridge/PindralHandOff.h"
#include "bridge/PindralSendRecord.h"
#include "bridge/PindralLink.h"
#include "bridge/WindowPindral.h"
#include "imaging/pipeline/IccProfile.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/controls/CCTextField.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

TEST(PindralHandOffRules, LocationIsCutAfterTheApplication)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"/Applications/Pindral.app/Contents/MacOS/Pindral", "/Applications/Pindral.app"},
        {"/Apps/PINDRAL.APP/Contents", "/Apps/PINDRAL.APP"},
        {"/opt/my.apps/pindral", "/opt/my.app"},
        {"C:\\Pindral\\pindral.exe\\x", "C:\\Pindral\\pindral.exe"},
        {"/x/a.exe/b.app/c", "/x/a.exe/b.app"},
        {"/usr/local/bin/pindral", "/usr/local/bin/pindral"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PindralHandOff::cutAppLocation(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown)) << c.stored;
}

TEST(PindralHandOffRules, NamesProgressAndShellPaths)
{
    EXPECT_EQ(PindralHandOff::fileName(QStringLiteral("Ann-Bob"), 1), QStringLiteral("Ann-Bob_Spread_01"));
    EXPECT_EQ(PindralHandOff::fileName(QStringLiteral("Ann-Bob"), 100), QStringLiteral("Ann-Bob_Spread_100"));
    EXPECT_EQ(PindralHandOff::progressValue(1, 1), 100);
    EXPECT_EQ(PindralHandOff::progressValue(1, 3), 33);
    EXPECT_EQ(PindralHandOff::progressValue(2, 3), 66);
    EXPECT_EQ(PindralHandOff::progressValue(29, 100), 28) << "division first, then cut";
    EXPECT_EQ(PindralHandOff::shellEscaped(QStringLiteral("/tmp/My Album's \"best\" $1;(x)&*_Spread_01")),
              QStringLiteral("/tmp/My\\ Album\\'s\\ \\\"best\\\"\\ \\$1\\;\\(x\\)\\&\\*_Spread_01"));
    EXPECT_EQ(PindralHandOff::shellEscaped(QStringLiteral("/tmp/Café-1.jpg")), QStringLiteral("/tmp/Café-1.jpg"));
}

// A stand-in for the sibling tool: a script that records how many
// arguments it got and the first one.
class PindralSendTest : public PindralFixture {
protected:
    void SetUp() override
    {
        savedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        sibling = tools.filePath(QStringLiteral("pindral"));
        QFile script(sibling);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s' \"$1\" > \"$d/args.tmp\"\n"
                     "printf '%s' \"$#\" > \"$d/count\"\nmv \"$d/args.tmp\" \"$d/args\"\n");
        script.close();
        ::chmod(sibling.toUtf8().constData(), 0700);
        prefsScope.set(QStringLiteral("ColorProfile"), QStringLiteral("Adobe RGB (1998)"));
    }
    void TearDown() override
    {
        delete WindowPindral::current();
        PindralLink::install({});
        qputenv("TMPDIR", savedTemp);
    }

    void openAlbum(std::shared_ptr<FolvaneProject> opened) { album = std::move(opened); link(); }
    void link()
    {
        PindralLink::install({[this] { return album; }, [] { return SpreadPtr(); }});
    }
    static std::shared_ptr<FolvaneProject> makeAlbum(const QString& name, double width, double height, int spreads)
    {
        std::shared_ptr<FolvaneProject> project = RenderFixtures::album(width, height);
        project->Name = name;
        for (int i = 0; i < spreads; ++i) {
            SpreadPtr spread = RenderFixtures::spread(*project, QColor::fromHsv(i * 60, 200, 200));
            spread->ZeelGroups << RenderFixtures::solidGroup(100, 100, width / 3, height / 3, Qt::darkBlue);
            project->Spreads.append(spread);
        }
        return project;
    }

    // A new window, set up from the stored location.
    CCPindral* openPanel(const QString& storedLocation)
    {
        delete WindowPindral::current();
        writePreferences("<PreferenceItem>appLocation<PreferenceValue>" + storedLocation.toUtf8() + "\r");
        return WindowPindral::showShared()->CCPindral1();
    }

    // What the stand-in received, once it has run.
    bool waitForSibling(QString& argument, QString& count)
    {
        QElapsedTimer clock;
        clock.start();
        const QString done = tools.filePath(QStringLiteral("args"));
        while (!QFileInfo::exists(done) && clock.elapsed() < 10000)
            QThread::msleep(20);
        QFile args(done), counted(tools.filePath(QStringLiteral("count")));
        if (!args.open(QIODevice::ReadOnly) || !counted.open(QIODevice::ReadOnly))
            return false;
        argument = QString::fromUtf8(args.readAll());
        count = QString::fromUtf8(counted.readAll());
        return true;
    }

    QStringList sendFolders() const
    {
        return QDir(temp.path()).entryList({PindralHandOff::kFolderPrefix + QLatin1Char('*')}, QDir::Dirs);
    }

    static void settle() { QApplication::processEvents(); QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir temp;
    QTemporaryDir tools;
    QByteArray savedTemp;
    QString sibling;
    RenderFixtures::PrefsScope prefsScope;
    std::shared_ptr<FolvaneProject> album;
};

TEST_F(PindralSendTest, SendsEveryBoundedSpreadInOneArgumentAndCloses)
{
    // Folders only named like send folders, of yesterday's and of today's:
    // nothing records them as the program's, so both stay.
    const QString stale = temp.filePath(PindralHandOff::kFolderPrefix + QStringLiteral("stale"));
    const QString recent = temp.filePath(PindralHandOff::kFolderPrefix + QStringLiteral("recent"));
    QDir().mkpath(stale);
    QDir().mkpath(recent);
    const utimbuf twoDaysAgo{time(nullptr) - 2 * 86400, time(nullptr) - 2 * 86400};
    ::utime(stale.toUtf8().constData(), &twoDaysAgo);

    openAlbum(makeAlbum(QStringLiteral("Ann/Bob: Summer, 2026"), 7200, 3600, 3));
    album->DPI = 300.7;
    CCPindral* panel = openPanel(sibling);
    EXPECT_EQ(panel->CCTextFieldSmall1()->textDefault(), sibling);
    QPointer<WindowPindral> window = WindowPindral::current();

    QList<int> progress;
    panel->spreadWritten = [&](int) { progress << panel->ProgressBar1()->value(); };
    panel->WQButton3_Action();
    EXPECT_EQ(progress, QList<int>({33, 66, 100}));
    settle();
    EXPECT_TRUE(window.isNull()) << "the window closes once the sibling is started";
    EXPECT_TRUE(answers.asked().isEmpty());

    QString argument, count;
    ASSERT_TRUE(waitForSibling(argument, count));
    EXPECT_EQ(count, QStringLiteral("1"));
    QStringList pieces = argument.split(PindralHandOff::kMarker);
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces.takeFirst(), QString()) << "the argument begins with the marker";

    EXPECT_TRUE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(recent));
    QStringList folders = sendFolders();
    folders.removeAll(QFileInfo(recent).fileName());
    folders.removeAll(QFileInfo(stale).fileName());
    ASSERT_EQ(folders.size(), 1);
    const QString folder = QDir(temp.path()).filePath(folders.first());
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0) << "the send folder is private";

    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("Ann-Bob- Summer- 2026_Spread_0%1").arg(i + 1);
        const QString path = QDir(folder).filePath(name);
        EXPECT_EQ(pieces.at(i), PindralHandOff::shellEscaped(path));
        EXPECT_TRUE(pieces.at(i).contains(QStringLiteral("Ann-Bob-\\ Summer-\\ 2026_Spread_0")));
        const JpegFixtures::JpegFacts facts = JpegFixtures::readFacts(path);
        EXPECT_EQ(facts.width, 2048);
        EXPECT_EQ(facts.height, 1024);
        EXPECT_EQ(facts.xDensity, 300);
        EXPECT_EQ(facts.icc, IccProfile::fromBytes(JpegFixtures::adobeProfileBytes()).toBytes());
        EXPECT_EQ(facts.lumaQuantTable, JpegFixtures::lumaQuantTableFor(99));
    }
}

// What earlier sends left goes by their record alone, once a day has
// passed: each file only while it holds the bytes written, each folder only
// while it is the one made and empty, nothing through a link; a folder only
// named like one, a file put beside the spreads and one edited to the same
// size and time stay, and are never looked at again.
TEST_F(PindralSendTest, OnlyWhatASendRecordedMakingGoesOnceADayHasPassed)
{
    const auto writeSpread = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        PindralSendRecord::wroteFile(path);
    };
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const QString kept = PindralHandOff::makeSendFolder(dayAgo);
    const QString whole = PindralHandOff::makeSendFolder(dayAgo);
    const QString linked = PindralHandOff::makeSendFolder(dayAgo);
    ASSERT_FALSE(kept.isEmpty() || whole.isEmpty() || linked.isEmpty());
    writeSpread(kept + "/Trip_Spread_01", "spread one");
    writeSpread(kept + "/Trip_Spread_02", "spread two");
    writeSpread(whole + "/Trip_Spread_01", "spread one");
    writeSpread(linked + "/Trip_Spread_01", "spread one");
    // The person's: a file beside the spreads, a spread edited in place to
    // its size and time, a folder only named like a send folder.
    QFile beside(kept + "/notes.txt");
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    const QString edited = kept + "/Trip_Spread_02";
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(edited).constData(), &before), 0);
    {
        QFile file(edited);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write("SPREAD TWO");
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(edited).constData(), times, 0), 0);
    const QString named = temp.filePath(PindralHandOff::kFolderPrefix + QStringLiteral("named"));
    ASSERT_TRUE(QDir().mkpath(named));
    const utimbuf twoDaysAgo{time(nullptr) - 2 * 86400, time(nullptr) - 2 * 86400};
    ::utime(named.toUtf8().constData(), &twoDaysAgo);
    // A send folder replaced by a link to a folder of the same files.
    const QString elsewhere = temp.filePath("elsewhere");
    ASSERT_TRUE(QDir(linked).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile same(elsewhere + "/Trip_Spread_01");
    ASSERT_TRUE(same.open(QIODevice::WriteOnly));
    same.write("spread one");
    same.close();
    ASSERT_TRUE(QFile::link(elsewhere, linked));

    // A day on, nothing goes yet; after it, what the record proves goes.
    EXPECT_EQ(PindralSendRecord::clearBefore(dayAgo), 0);
    EXPECT_TRUE(QFileInfo::exists(whole + "/Trip_Spread_01"));
    EXPECT_EQ(PindralSendRecord::clearBefore(QDateTime::currentDateTime().addSecs(3600)), 3);
    EXPECT_FALSE(QFileInfo::exists(whole));
    EXPECT_FALSE(QFileInfo::exists(kept + "/Trip_Spread_01"));
    EXPECT_TRUE(QFileInfo::exists(edited));
    EXPECT_TRUE(QFileInfo::exists(kept + "/notes.txt"));
    EXPECT_TRUE(QFileInfo::exists(named));
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/Trip_Spread_01"));
    EXPECT_EQ(PindralSendRecord::clearBefore(QDateTime::currentDateTime().addSecs(3600)), 0) << "struck off";
    EXPECT_TRUE(QFileInfo::exists(edited));
}

// A record that cannot be read as the program's (larger than any record it
// writes, another user's, or one whose first line is gone) no longer stops
// the clean-up: it goes aside,
// kept and told, and later sends are recorded and cleared anew; a record
// never grows past what its next read takes; what a killed rewrite left
// beside it goes.
TEST_F(PindralSendTest, ASendRecordThatCannotBeReadIsSetAsideAndTheNextSendsAreCleared)
{
    const QString record = PindralSendRecord::recordFile();
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const QDateTime later = QDateTime::currentDateTime().addSecs(3600);
    const auto plant = [&](const QByteArray& bytes, uid_t owner) {
        QDir().mkpath(QFileInfo(record).absolutePath());
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        if (owner != ::getuid())
            ASSERT_EQ(::chown(QFile::encodeName(record).constData(), owner, gid_t(-1)), 0);
    };
    const struct {
        const char* name;
        QByteArray bytes;
        uid_t owner;
        QString problem;
    } cases[] = {
        {"larger than a record can be", "folvane pindral sends 1\n" + QByteArray(9 << 20, 'x'), ::getuid(),
         "it has 9.0 MB, more than the 8 MB a settings file can have"},
        {"another user's", "folvane pindral sends 1\n", 65534, "it belongs to another user"},
        // What a crash may leave of a file added to without a sync: its
        // bytes zero; or a record whose first line is gone. Kept as it is,
        // nothing added later would ever be read.
        {"its bytes zero after a crash", QByteArray(48, '\0'), ::getuid(), "it holds no record of Folvane's"},
        {"its first line gone", "d %2Ftmp%2Fgone 1 2 3\n", ::getuid(), "it holds no record of Folvane's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != ::getuid() && ::geteuid() != 0)
            continue; // giving a file to another user takes the superuser
        const QString aside = QFileInfo(record).absolutePath() + "/pindral-sends-unreadable.txt";
        QFile::remove(aside);
        plant(c.bytes, c.owner);
        answers.clear();
        const QString folder = PindralHandOff::makeSendFolder(dayAgo);
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Folvane could not read its record of the folders it made for Pindral, " + record + " ("
                              + c.problem + "). It was kept as " + aside + "; the folders it named stay where they are."});
        EXPECT_EQ(QFileInfo(aside).size(), c.bytes.size());
        EXPECT_EQ(PindralSendRecord::clearBefore(later), 1) << "the new send's folder goes";
        EXPECT_FALSE(QFileInfo::exists(folder));
    }

    // Full: the next folder is not recorded (and stays), and the record
    // stays readable.
    QFile::remove(record);
    plant("folvane pindral sends 1\n" + QByteArray((8 << 20) - 30, 'x') + '\n', ::getuid());
    const qint64 full = QFileInfo(record).size();
    answers.clear();
    const QString unrecorded = PindralHandOff::makeSendFolder(dayAgo);
    EXPECT_EQ(QFileInfo(record).size(), full);
    EXPECT_TRUE(answers.askedTexts().isEmpty());
    EXPECT_EQ(PindralSendRecord::clearBefore(later), 0);
    EXPECT_TRUE(QFileInfo::exists(unrecorded));

    // A rewrite killed before its rename.
    const QString left = QFileInfo(record).absolutePath() + "/.pindral-sends.txt.folvane-save-a1B2c3";
    QFile leftFile(left);
    ASSERT_TRUE(leftFile.open(QIODevice::WriteOnly));
    ASSERT_TRUE(leftFile.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    leftFile.close();
    PindralSendRecord::clearBefore(later);
    EXPECT_FALSE(QFileInfo::exists(left));
}

// A pipe or a folder in the record's place is no record: a send neither
// waits on it (a pipe would hold the send until some reader came) nor
// writes into it; it stays, the photographer hears once that the folders
// made now stay where they are, and the send goes on.
TEST_F(PindralSendTest, APipeOrAFolderInTheRecordsPlaceIsToldAndLeft)
{
    const QString record = PindralSendRecord::recordFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(record).absolutePath()));
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        QFile::remove(record);
        QDir(record).removeRecursively();
        std::optional<PipeInPlace> fifo;
        if (pipe) {
            fifo.emplace(record);
            ASSERT_TRUE(fifo->ok());
        } else {
            ASSERT_TRUE(QDir().mkpath(record));
        }
        answers.clear();
        const QString folder = PindralHandOff::makeSendFolder(QDateTime::currentDateTime().addDays(-1));
        ASSERT_FALSE(folder.isEmpty());
        PindralSendRecord::wroteFile(folder);
        PindralHandOff::makeSendFolder(QDateTime::currentDateTime().addDays(-1));
        if (fifo)
            EXPECT_FALSE(fifo->released()) << "nothing waited on the pipe";
        const QFileInfo left(record);
        EXPECT_TRUE(pipe ? left.exists() && !left.isFile() && !left.isDir() : left.isDir());
        // Told once a run: the folder, for the same reason, is not told again.
        EXPECT_EQ(answers.askedTexts(),
                  pipe ? QStringList{"Folvane cannot read its record of the folders it made for Pindral, " + record
                                     + " (it is not a regular file). The folders it makes for Pindral stay where "
                                       "they are."}
                       : QStringList());
        EXPECT_EQ(PindralSendRecord::clearBefore(QDateTime::currentDateTime().addSecs(3600)), 0);
        EXPECT_TRUE(QFileInfo::exists(folder));
        QDir(folder).removeRecursively();
    }
    QDir(record).removeRecursively();
}

TEST_F(PindralSendTest, TallAlbumAndAlbumWithoutSpreads)
{
    openAlbum(makeAlbum(QStringLiteral("Tall"), 3000, 4000, 1));
    openPanel(sibling)->WQButton3_Action();
    QString argument, count;
    ASSERT_TRUE(waitForSibling(argument, count));
    const QString path = argument.mid(PindralHandOff::kMarker.size());
    const JpegFixtures::JpegFacts facts = JpegFixtures::readFacts(path);
    EXPECT_EQ(facts.width, 1536);
    EXPECT_EQ(facts.height, 2048);
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Tall_Spread_01")));
    settle();

    QFile::remove(tools.filePath(QStringLiteral("args")));
    openAlbum(makeAlbum(QStringLiteral("Empty"), 3000, 4000, 0));
    openPanel(sibling)->WQButton3_Action();
    ASSERT_TRUE(waitForSibling(argument, count));
    EXPECT_EQ(argument, QString());
    EXPECT_EQ(count, QStringLiteral("1")) << "one empty argument";
}

TEST_F(PindralSendTest, LocationThatCannotBeStartedIsRefusedBeforeAnythingIsDrawn)
{
    openAlbum(makeAlbum(QStringLiteral("Album"), 7200, 3600, 1));
    QFile plain(tools.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString cases[] = {QString(), tools.filePath(QStringLiteral("missing")), plain.fileName(), tools.path()};
    for (const QString& location : cases) {
        SCOPED_TRACE(location.toStdString());
        answers.clear();
        CCPindral* panel = openPanel(location);
        panel->WQButton3_Action();
        EXPECT_EQ(answers.askedTexts(), QStringList({"Please re-select Pindral"}));
        EXPECT_FALSE(panel->ProgressBar1()->isVisible());
        EXPECT_NE(WindowPindral::current(), nullptr) << "the window stays open";
        EXPECT_TRUE(sendFolders().isEmpty()) << "nothing is drawn";
    }
}

// During a send its buttons take no second send and no browse; the close
// button and the window's close stop it before the next spread: nothing
// more is written, Pindral is not started, and the window goes once the
// send has ended.
TEST_F(PindralSendTest, PressesDuringASendAreRefusedAndAClosingStopsIt)
{
    const struct {
        const char* name;
        std::function<void(CCPindral*)> close;
    } cases[] = {
        {"the close button", [](CCPindral* panel) { panel->WQButton1_Action(); }},
        {"the window's close", [](CCPindral* panel) { panel->window()->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        openAlbum(makeAlbum(QStringLiteral("Album"), 7200, 3600, 3));
        CCPindral* panel = openPanel(sibling);
        QPointer<WindowPindral> window = WindowPindral::current();
        bool stayedWhileSending = false;
        int written = 0;
        panel->spreadWritten = [&](int number) {
            written = number;
            if (number != 1)
                return;
            panel->WQButton2_Action();
            panel->WQButton3_Action();
            c.close(panel);
            stayedWhileSending = window && window->isVisible();
        };
        panel->WQButton3_Action();
        EXPECT_TRUE(stayedWhileSending) << "the window goes once the send has stopped";
        EXPECT_EQ(written, 1) << "nothing written after the close";
        EXPECT_TRUE(answers.asked().isEmpty()) << "browse asked nothing, and the stop tells nothing";
        settle();
        EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the window went with the send";
        QThread::msleep(300);
        EXPECT_FALSE(QFileInfo::exists(tools.filePath(QStringLiteral("count")))) << "Pindral was not started";
    }
}

TEST_F(PindralSendTest, SendStopsCleanlyWhenTheAlbumGoes)
{
    openAlbum(makeAlbum(QStringLiteral("Album"), 7200, 3600, 3));
    CCPindral* panel = openPanel(sibling);
    panel->spreadWritten = [&](int number) {
        if (number == 1)
            album.reset();
    };
    panel->WQButton3_Action();
    EXPECT_FALSE(panel->isSending());
    EXPECT_FALSE(panel->ProgressBar1()->isVisible());
    EXPECT_NE(WindowPindral::current(), nullptr);
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(tools.filePath(QStringLiteral("count")))) << "nothing was started";

    // No album at all: nothing more happens, and nothing is said.
    panel->spreadWritten = nullptr;
    panel->WQButton3_Action();
    EXPECT_FALSE(panel->ProgressBar1()->isVisible());
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(PindralSendTest, SendFolderThatCannotBeMadeIsReportedOnce)
{
    openAlbum(makeAlbum(QStringLiteral("Album"), 7200, 3600, 2));
    // The temporary folder is a plain file: no folder can be made in it.
    const QString blocked = tools.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("TMPDIR", blocked.toUtf8());
    CCPindral* panel = openPanel(sibling);
    panel->WQButton3_Action();
    EXPECT_EQ(answers.askedTexts().size(), 1);
    EXPECT_FALSE(panel->ProgressBar1()->isVisible());
    EXPECT_NE(WindowPindral::current(), nullptr);
}

// A spread that gives no picture is told as not drawn, and one that cannot
// be written names the system's reason: never "could not be written" for a
// picture that was never made.
TEST_F(PindralSendTest, ASpreadNotDrawnOrNotWrittenNamesItsCause)
{
    // So narrow that its picture has no width: nothing to draw.
    openAlbum(makeAlbum(QStringLiteral("Sliver"), 1, 200000, 1));
    openPanel(sibling)->WQButton3_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{"Spread 1 could not be drawn, so nothing was handed to Pindral."});
    settle();

    answers.clear();
    openAlbum(makeAlbum(QStringLiteral("Album"), 7200, 3600, 2));
    CCPindral* panel = openPanel(sibling);
    {
        FullDisk full(64);
        panel->WQButton3_Action();
    }
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("Spread 1 could not be written to "));
    EXPECT_TRUE(answers.askedTexts()[0].endsWith("Album_Spread_01 (" + qt_error_string(EFBIG) + ")."))
        << answers.askedTexts()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(tools.filePath(QStringLiteral("count")))) << "Pindral was not started";
}

TEST_F(PindralSendTest, ChooserFillsTheFieldAndSharedWindowKeepsIt)
{
    CCPindral* panel = openPanel(QStringLiteral("/Applications/Pindral.app/Contents/MacOS/Pindral"));
    EXPECT_EQ(panel->CCTextFieldSmall1()->textDefault(), QStringLiteral("/Applications/Pindral.app"));
    panel->CCTextFieldSmall1()->setTextDefault(QStringLiteral("/typed/by/hand"));
    panel->WQButton2_Action(); // cancelled
    EXPECT_EQ(panel->CCTextFieldSmall1()->textDefault(), QStringLiteral("/typed/by/hand"));
    answers.pushFile(sibling);
    panel->WQButton2_Action();
    EXPECT_EQ(panel->CCTextFieldSmall1()->textDefault(), sibling);
    EXPECT_EQ(answers.asked().last().kind, Question::Kind::OpenFile);
    EXPECT_EQ(preferencesBytes(), "<PreferenceItem>appLocation<PreferenceValue>/Applications/Pindral.app/Contents/MacOS/Pindral\r")
        << "the choice is stored nowhere";

    EXPECT_EQ(WindowPindral::showShared()->CCPindral1(), panel) << "one shared window";
    EXPECT_EQ(panel->CCTextFieldSmall1()->textDefault(), sibling);
    EXPECT_EQ(WindowPindral::current()->palette().color(QPalette::Window), widgetTheme().dayModeBackgroundRegular);

    QPointer<WindowPindral> first = WindowPindral::current();
    panel->WQButton1_Action();
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(WindowPindral::showShared()->CCPindral1()->CCTextFieldSmall1()->textDefault(),
              QStringLiteral("/Applications/Pindral.app"));
}

} // namespace
