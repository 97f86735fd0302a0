#include "PdfFacts.h"
#include "TinyAlbum.h"
#include "imaging/JpegFixtures.h"
#include "support/FullDisk.h"
#include "support/NoUnnamedFiles.h"

#include "app/AppContext.h"
#include "app/HandOff.h"
#include "app/TaskMemory.h"
#include "imaging/pipeline/IccProfile.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "model/CenterOffset.h"
#include "model/OpenAlbum.h"
#include "output/ZeelRun.h"
#include "output/ZeelThread.h"
#include "app/StoreFileWrite.h"
#include "app/ContentDigest.h"
#include "app/WorkFiles.h"
#include "prefs/Preferences.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <semaphore>
#include <thread>

using namespace JpegFixtures;

namespace {

class ZeelRunTest : public ::testing::Test {
protected:
    ZeelJob job(const QString& mode, bool pdf = false) const
    {
        ZeelJob j;
        j.storedMode = mode;
        j.pdf = pdf;
        j.safeName = QStringLiteral("Wedding ");
        j.zeelFolder = QDir(dir.path()).filePath(QStringLiteral("Out/Wedding  Zeeled!"));
        j.desktopZeelFolder = QDir(dir.path()).filePath(QStringLiteral("Desktop/Wedding  Zeeled!"));
        j.dpi = 254.9;
        j.width = 40;
        j.height = 16;
        j.colorProfile = QStringLiteral("Adobe RGB (1998)");
        return j;
    }
    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    static QByteArray asWritten(const QByteArray& profile) { return IccProfile::fromBytes(profile).toBytes(); }
    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QTemporaryDir dir;
    ZeelProgress progress;
};

TEST_F(ZeelRunTest, SpreadsPagesAndMixedModesWriteTheirFiles)
{
    struct Case {
        QString mode;
        bool startRight;
        int spreads;
        QStringList files; // in name order
    } cases[] = {
        {"spreads", false, 2, {"Wedding 01.jpg", "Wedding 02.jpg"}},
        {"pages", false, 2, {"Wedding 01 Left.jpg", "Wedding 01 Right.jpg", "Wedding 02 Left.jpg", "Wedding 02 Right.jpg"}},
        {"spreads", true, 4, {"Wedding 01 Right.jpg", "Wedding 02.jpg", "Wedding 03.jpg", "Wedding 04 Left.jpg"}},
        {"pages", true, 3, {"Wedding 01 Right.jpg", "Wedding 02 Left.jpg", "Wedding 02 Right.jpg", "Wedding 03 Left.jpg"}},
        {"spreads", true, 1, {"Wedding 01 Left.jpg", "Wedding 01 Right.jpg"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString() + std::to_string(n));
        ZeelJob j = job(c.mode);
        j.startRightEndLeft = c.startRight;
        j.zeelFolder = QDir(dir.path()).filePath(QStringLiteral("Out%1/Wedding  Zeeled!").arg(n++));
        TinyAlbum album(c.spreads);
        progress.reset();
        ZeelRun run(j, album, progress);
        run.processList();
        EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Finished);
        EXPECT_TRUE(progress.allWarnings().isEmpty()) << progress.allWarnings().join("\n").toStdString();
        EXPECT_EQ(progress.zeeledFolder(), j.zeelFolder);
        EXPECT_EQ(progress.value(), 100);
        EXPECT_EQ(run.modeAfterRun(), c.mode);
        ASSERT_EQ(filesIn(j.zeelFolder), c.files);
        EXPECT_EQ(album.restored.size(), c.spreads);

        for (const QString& name : c.files) {
            const JpegFacts facts = readFacts(QDir(j.zeelFolder).filePath(name));
            const bool whole = !name.contains("Left") && !name.contains("Right");
            EXPECT_EQ(facts.width, whole ? 40 : 20) << name.toStdString();
            EXPECT_EQ(facts.height, 16);
            EXPECT_EQ(facts.densityUnit, 1);
            EXPECT_EQ(facts.xDensity, 254);
            EXPECT_EQ(facts.yDensity, 254);
            EXPECT_EQ(facts.icc, asWritten(adobeProfileBytes()));
        }
    }
    // A right page shows the spread's right half.
    const QImage right(QDir(dir.path()).filePath("Out2/Wedding  Zeeled!/Wedding 01 Right.jpg"));
    EXPECT_LE(channelDistance(right.pixel(10, 8), TinyAlbum::rightColour(0).rgb()), 3);
}

TEST_F(ZeelRunTest, PdfRunLeavesOnePdfOfExactPagesAndNoMarkedFiles)
{
    ZeelJob j = job("spreads", true);
    j.startRightEndLeft = true;
    j.dpi = 300;
    QDir().mkpath(j.zeelFolder);
    ASSERT_TRUE(writeFile(QDir(j.zeelFolder).filePath("Old 09pdf#Zeel#.jpg"), "left by an earlier run"));
    ASSERT_TRUE(writeFile(QDir(j.zeelFolder).filePath("keep.txt"), "other file"));
    TinyAlbum album(3);
    ZeelRun run(j, album, progress);
    run.processList();

    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Finished);
    // The run's own pages are gone; a file it did not write stays, whatever
    // its name.
    EXPECT_EQ(filesIn(j.zeelFolder), QStringList({"Old 09pdf#Zeel#.jpg", "Wedding.pdf", "keep.txt"}));
    const QList<PdfPageFacts> pages = PdfFacts::read(QDir(j.zeelFolder).filePath("Wedding.pdf"));
    ASSERT_EQ(pages.size(), 3);
    const double widths[] = {20 * 72 / 300.0, 40 * 72 / 300.0, 20 * 72 / 300.0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pages[i].width, widths[i], 1e-6);
        EXPECT_NEAR(pages[i].height, 16 * 72 / 300.0, 1e-6);
        EXPECT_EQ(pages[i].filter, "DCTDecode");
        EXPECT_EQ(pages[i].colorSpace, "ICCBased");
        EXPECT_EQ(pages[i].icc, asWritten(adobeProfileBytes()));
        EXPECT_TRUE(pages[i].imageBytes.startsWith("\xFF\xD8"));
        EXPECT_TRUE(pages[i].imageBytes.endsWith("\xFF\xD9"));
    }
}

// A PDF zeel killed while it wrote left its work files: they go at the next
// start, by the killed run's record, and only they. The next run into that
// folder uses it as it stands.
TEST_F(ZeelRunTest, TheWorkFilesOfAKilledRunGoAtTheNextStartAndNothingElse)
{
    ZeelJob j = job("spreads");
    QDir().mkpath(j.zeelFolder);
    const QDir folder(j.zeelFolder);
    const QString records = dir.filePath("config/Folvane/work");
    ASSERT_TRUE(WorkFiles::open(records));
    const QString page = folder.filePath("Wedding 02pdf#Zeel#.jpg");
    const QString temporary = folder.filePath(".Wedding.pdf.folvane-save-Kx81Lm");
    WorkFiles::made(temporary);
    ASSERT_TRUE(writeFile(temporary, "half a PDF"));
    ASSERT_TRUE(writeFile(page, "a page"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        WorkFiles::made(page, *WorkFiles::stampOf(file.handle()), ContentDigest::ofDescriptor(file.handle()));
    }
    WorkFiles::abandon(); // killed
    // Named like the killed run's files, but not made by it.
    for (const char* name : {"Weddingpdf#Zeel#.pdf", "Wedding 03pdf#Zeel#.jpg", "Wedding.pdf"}) {
        ASSERT_TRUE(writeFile(folder.filePath(QString::fromLatin1(name)), "a person's"));
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    }

    TinyAlbum album(2);
    ZeelRun run(j, album, progress);
    run.processList();
    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Finished);
    const QStringList after{".Wedding.pdf.folvane-save-Kx81Lm", "Wedding 01.jpg", "Wedding 02.jpg", "Wedding 02pdf#Zeel#.jpg",
                            "Wedding 03pdf#Zeel#.jpg", "Wedding.pdf", "Weddingpdf#Zeel#.pdf"};
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), after);

    EXPECT_EQ(WorkFiles::clearEnded(records), 2);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"Wedding 01.jpg", "Wedding 02.jpg", "Wedding 03pdf#Zeel#.jpg", "Wedding.pdf",
                           "Weddingpdf#Zeel#.pdf"}));
}

// Started by the test below as the run it kills: on a file system without
// files that have no name (a FAT card), it keeps its record as the program
// does and zeels a large album into the folder it is given, as JPEG files
// and as a PDF in turn, over and over, until it is killed.
constexpr int kNoFilter = 77;
[[noreturn]] void zeelUntilKilled(ZeelJob j, ZeelProgress& progress, const QString& records)
{
    if (!NoUnnamedFiles::forThisProcess())
        std::_Exit(kNoFilter);
    WorkFiles::open(records);
    j.width = 6000;
    j.height = 4000;
    for (int n = 0;; ++n) {
        TinyAlbum album(2);
        progress.reset();
        j.pdf = n % 2 == 1;
        ZeelRun(j, album, progress).processList();
    }
}

// A zeel killed while it writes onto a file system where every file has a
// name (a FAT card, a network share) leaves the files it wrote through, or
// a page waiting for its PDF: the next start removes them by the killed
// run's record, and a person's files beside them, named like them, stay,
// kill after kill.
TEST_F(ZeelRunTest, TheFilesAKilledRunLeftGoAtTheNextStartKillAfterKill)
{
    ZeelJob j = job("spreads");
    const QString records = dir.filePath("config/Folvane/work");
    if (const QString folder = qEnvironmentVariable("FOLVANE_TEST_ZEEL_UNTIL_KILLED"); !folder.isEmpty()) {
        j.zeelFolder = folder;
        zeelUntilKilled(j, progress, qEnvironmentVariable("FOLVANE_TEST_ZEEL_RECORDS"));
    }
    QDir().mkpath(j.zeelFolder);
    const QDir folder(j.zeelFolder);
    const QStringList persons{".Wedding 01.jpg.folvane-save-Ab12Cd", "Wedding 01pdf#Zeel#.jpg.backup",
                              "holiday PDF#ZEEL#.PDF", "Copy of Wedding pdf#Zeel#.pdf"};
    for (const QString& name : persons)
        ASSERT_TRUE(writeFile(folder.filePath(name), "a person's"));
    const QStringList outputs{"Wedding 01.jpg", "Wedding 02.jpg", "Wedding.pdf"};
    const auto everything = [&] {
        return folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    const auto leftOver = [&] {
        QStringList others = everything();
        for (const QString& name : outputs + persons)
            others.removeAll(name);
        return others;
    };
    int kills = 0;
    for (int attempt = 0; attempt < 60 && kills < 3; ++attempt) {
        QProcess zeel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FOLVANE_TEST_ZEEL_UNTIL_KILLED", j.zeelFolder);
        environment.insert("FOLVANE_TEST_ZEEL_RECORDS", records);
        zeel.setProcessEnvironment(environment);
        zeel.start(QFileInfo("/proc/self/exe").canonicalFilePath(),
                   {"--gtest_filter=ZeelRunTest.TheFilesAKilledRunLeftGoAtTheNextStartKillAfterKill"});
        ASSERT_TRUE(zeel.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // Killed while a file is being written; a kill that comes just
        // after it took its place is tried again.
        while (leftOver().isEmpty() && zeel.state() == QProcess::Running && waited.elapsed() < 60000)
            QThread::usleep(200);
        if (zeel.state() != QProcess::Running && zeel.exitCode() == kNoFilter)
            GTEST_SKIP() << "the system lets no process filter its calls";
        ASSERT_EQ(zeel.state(), QProcess::Running) << zeel.readAllStandardOutput().toStdString();
        zeel.kill();
        ASSERT_TRUE(zeel.waitForFinished());
        const QStringList left = leftOver();
        if (left.isEmpty())
            continue;
        ++kills;
        for (const QString& name : left)
            EXPECT_TRUE(StoreFileWrite::isTemporaryName(name) || name.contains("pdf#Zeel#.jpg")) << name.toStdString();

        WorkFiles::clearEnded(records); // the next start
        EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(", ").toStdString();
        for (const QString& name : persons)
            EXPECT_TRUE(folder.exists(name)) << name.toStdString();
    }
    EXPECT_EQ(kills, 3) << "the kill never came while a file was written";

    TinyAlbum album(2);
    ZeelRun run(j, album, progress);
    run.processList();
    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Finished);
    QStringList expected = persons + outputs;
    expected.removeAll("Wedding.pdf"); // made only by a PDF run the kills let finish
    expected.sort();
    QStringList found = everything();
    found.removeAll("Wedding.pdf");
    found.sort();
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(QDir(records).entryList({"*.record"}, QDir::Files).isEmpty()) << "every killed run's record is done";
}

// A resolution from a file may be any number: the files are written at the
// largest their forms can state.
TEST_F(ZeelRunTest, AResolutionBeyondEveryNumberIsHeldAtTheLargest)
{
    ZeelJob j = job("spreads", true);
    j.dpi = 1e300;
    TinyAlbum album(1);
    ZeelRun run(j, album, progress);
    run.processList();
    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Finished);
    const QList<PdfPageFacts> pages = PdfFacts::read(QDir(j.zeelFolder).filePath("Wedding.pdf"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_LT(pages[0].width, 1e-3); // 40 pixels at the most dots per inch an int holds
    EXPECT_TRUE(pages[0].imageBytes.startsWith("\xFF\xD8"));
}

TEST_F(ZeelRunTest, CurrentSpreadPdfIsNamedAfterItsFirstFileAndWarns)
{
    ZeelJob j = job("pages", true);
    j.entireAlbum = false;
    j.currentOrder = 2;
    TinyAlbum album(4);
    ZeelRun run(j, album, progress);
    run.processList();
    EXPECT_EQ(album.prepared, QList<int>({2}));
    EXPECT_EQ(filesIn(j.zeelFolder), QStringList({"Wedding 03 Left.pdf"}));
    EXPECT_EQ(PdfFacts::read(QDir(j.zeelFolder).filePath("Wedding 03 Left.pdf")).size(), 2);
    EXPECT_EQ(progress.warnings(),
              QStringList({"You are Zeeling a PDF with only 1 spread. You will need to Zeel the entire album to create a "
                           "PDF with all spreads."}));
    EXPECT_EQ(progress.text(), "Zeeling spread 04");
}

TEST_F(ZeelRunTest, FailingSpreadsBecomeWarningsAndTheRunGoesOn)
{
    ZeelJob j = job("pages");
    TinyAlbum album(3);
    album.partlyPrepared = {0};
    album.missingImage = {1};
    QDir().mkpath(QDir(j.zeelFolder).filePath("Wedding 02 Left.jpg")); // a folder where the page should go
    ZeelRun run(j, album, progress);
    run.processList();

    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Failed);
    EXPECT_EQ(progress.warnings(),
              QStringList({"Zeel Error! : We could not fully process Spread 1. Please check this spread and try zeeling "
                           "just this spread again!",
                           "Folvane could not write Wedding 02 Left.jpg: " + qt_error_string(EISDIR) + "."}));
    EXPECT_EQ(progress.loaderWarnings(), QStringList({"File not found: /nowhere/missing1.jpg"}));
    // Spread 1 was still written; spread 2 stopped at its left page; spread 3 is whole.
    EXPECT_EQ(filesIn(j.zeelFolder), QStringList({"Wedding 01 Left.jpg", "Wedding 01 Right.jpg", "Wedding 03 Left.jpg",
                                                  "Wedding 03 Right.jpg"}));
    EXPECT_EQ(album.restored, QList<int>({0, 1, 2}));
}

TEST_F(ZeelRunTest, ASpreadTooLargeToDrawSaysWhy)
{
    ZeelJob j = job("spreads");
    j.width = 100000;
    j.height = 50000;
    TinyAlbum album(2);
    ZeelRun run(j, album, progress);
    run.processList();
    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Failed);
    const QString why = QStringLiteral(" was not zeeled: at 100000 × 50000 pixels it is larger than a picture can be (at "
                                       "most 32767 pixels a side). Please zeel it at a lower resolution or a smaller "
                                       "album size.");
    EXPECT_EQ(progress.warnings(), QStringList({"Spread 1" + why, "Spread 2" + why}));
    EXPECT_TRUE(filesIn(j.zeelFolder).isEmpty());
}

TEST_F(ZeelRunTest, ASpreadOfAnAlbumWithoutASizeSaysSo)
{
    ZeelJob j = job("spreads");
    j.width = 0;
    j.height = 0;
    TinyAlbum album(1);
    ZeelRun run(j, album, progress);
    run.processList();
    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Failed);
    EXPECT_EQ(progress.warnings(),
              QStringList({"Spread 1 was not zeeled: the album's size gives it a picture of 0 × 0 pixels. Please give "
                           "the album its size with Change Album Size."}));
    EXPECT_TRUE(filesIn(j.zeelFolder).isEmpty());
}

TEST_F(ZeelRunTest, UnwritableFolderFallsBackToTheDesktop)
{
    ZeelJob j = job("spreads");
    ASSERT_TRUE(writeFile(QDir(dir.path()).filePath("Out"), "a file where the parent folder should be"));
    TinyAlbum album(1);
    ZeelRun run(j, album, progress);
    run.processList();
    EXPECT_EQ(progress.zeeledFolder(), j.desktopZeelFolder);
    EXPECT_EQ(filesIn(j.desktopZeelFolder), QStringList({"Wedding 01.jpg"}));
}

TEST_F(ZeelRunTest, PdfThatCannotBeCreatedIsAFailureAndLeavesNoJpegs)
{
    ZeelJob j = job("spreads", true);
    QDir().mkpath(QDir(j.zeelFolder).filePath("Wedding.pdf"));
    TinyAlbum album(2);
    ZeelRun run(j, album, progress);
    run.processList();
    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Failed);
    EXPECT_EQ(progress.warnings(), QStringList({"We were not able to create your pdf. Please make sure it's not already "
                                                "open in another program ("
                                                + qt_error_string(EISDIR) + ")"}));
    EXPECT_TRUE(filesIn(j.zeelFolder).isEmpty());
}

TEST_F(ZeelRunTest, PdfWithAPageThatCannotBeWrittenIsNamedAsNotMade)
{
    // A page whose file cannot be written (a folder stands in its place):
    // the run fails, says which spread and which PDF, and never names the
    // program's own temporary file.
    const struct {
        QString mode;
        int spreads;
        QString blocked;
        QString piece;
    } cases[] = {
        {"spreads", 3, "Wedding 02pdf#Zeel#.jpg", "Spread 2"},
        {"pages", 3, "Wedding 02 Rightpdf#Zeel#.jpg", "Spread 2 (right page)"},
        {"spreads", 1, "Wedding 01pdf#Zeel#.jpg", "Spread 1"}, // no page ever reached the PDF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        progress.reset();
        ZeelJob j = job(c.mode, true);
        j.zeelFolder = QDir(dir.path()).filePath(c.mode + QString::number(c.spreads) + "/Wedding  Zeeled!");
        QDir().mkpath(QDir(j.zeelFolder).filePath(c.blocked));
        TinyAlbum album(c.spreads);
        ZeelRun run(j, album, progress);
        run.processList();

        EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Failed);
        EXPECT_EQ(progress.warnings(),
                  QStringList({"Folvane could not write " + c.piece + ": " + qt_error_string(EISDIR) + ".",
                               "The PDF \"Wedding.pdf\" was not made: not every page could be written. Please check "
                               "the lines above and zeel again."}));
        EXPECT_TRUE(filesIn(j.zeelFolder).isEmpty()) << filesIn(j.zeelFolder).join(", ").toStdString();
    }
}

TEST_F(ZeelRunTest, PdfOnAFullDiskIsNamedAsNotMade)
{
    // The disk fills up before the second spread: once so that not even its
    // page file can be written, once so that the page is written but the
    // PDF cannot grow.
    for (bool pageFits : {false, true}) {
        SCOPED_TRACE(pageFits);
        progress.reset();
        ZeelJob j = job("spreads", true);
        j.zeelFolder = QDir(dir.path()).filePath(pageFits ? "B/Wedding  Zeeled!" : "A/Wedding  Zeeled!");
        const QString pdf = QDir(j.zeelFolder).filePath("Wedding.pdf");
        TinyAlbum album(3);
        std::optional<FullDisk> full;
        // Spread 1 is written by then, spread 2 not yet.
        album.onRestore = [&](int index) {
            if (index == 1)
                full.emplace(pageFits ? QFileInfo(pdf).size() : 64);
        };
        ZeelRun run(j, album, progress);
        run.processList();
        full.reset();

        EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Failed);
        const QStringList warnings = progress.warnings();
        ASSERT_FALSE(warnings.isEmpty());
        // The system's reason, once: the disk is full, not unwritable, and
        // the run stopped there.
        EXPECT_EQ(warnings.first(), "Spread 2 could not be written: " + qt_error_string(EFBIG) + ". The zeel stopped there.")
            << warnings.first().toStdString();
        EXPECT_EQ(warnings.size(), 2) << warnings.join("\n").toStdString();
        EXPECT_EQ(warnings.last(), "The PDF \"Wedding.pdf\" was not made: not every page could be written. Please check "
                                   "the lines above and zeel again.");
        for (const QString& line : warnings)
            EXPECT_FALSE(line.contains("pdf#Zeel#", Qt::CaseInsensitive)) << line.toStdString();
        EXPECT_TRUE(filesIn(j.zeelFolder).isEmpty()) << filesIn(j.zeelFolder).join(", ").toStdString();
    }
}

TEST_F(ZeelRunTest, CancelStopsAfterTheSpreadInHandAndDropsTheUnfinishedPdf)
{
    for (bool pdf : {false, true}) {
        SCOPED_TRACE(pdf);
        ZeelJob j = job("spreads", pdf);
        j.zeelFolder = QDir(dir.path()).filePath(pdf ? "P/Wedding  Zeeled!" : "J/Wedding  Zeeled!");
        TinyAlbum album(4);
        progress.reset();
        album.onRender = [this](int index) {
            if (index == 1)
                progress.requestCancel();
        };
        ZeelRun run(j, album, progress);
        run.processList();
        EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Cancelled);
        EXPECT_EQ(album.prepared, QList<int>({0, 1}));
        // Loading runs at most one spread ahead, and what it held goes.
        EXPECT_EQ(album.loadedAhead, QList<int>({1, 2}));
        EXPECT_GE(album.aheadDropped, 1);
        EXPECT_EQ(filesIn(j.zeelFolder), pdf ? QStringList() : QStringList({"Wedding 01.jpg"}));
        EXPECT_FALSE(progress.warnings().isEmpty());
    }
}

TEST_F(ZeelRunTest, ThreadRunsHeadlessAndPublishesTheEnd)
{
    ZeelThread thread;
    ZeelJob j = job("spreads");
    j.startRightEndLeft = true;
    auto album = std::make_unique<TinyAlbum>(2);
    album->missingImage = {0};
    thread.prepare(j, std::move(album));
    thread.start();
    ASSERT_TRUE(HandOff::wait(thread, 60000));
    EXPECT_EQ(thread.progress.outcome(), ZeelProgress::Outcome::Finished);
    EXPECT_EQ(thread.modeAfterRun(), "spreads");
    EXPECT_EQ(thread.progress.allWarnings(), QStringList({"File not found: /nowhere/missing0.jpg"}));
    EXPECT_EQ(filesIn(j.zeelFolder), QStringList({"Wedding 01 Right.jpg", "Wedding 02 Left.jpg"}));
}

// A run whose memory runs out beyond its own handling (as it is set up)
// still ends, failed, with the memory warning once and nothing written: the
// window waiting for its end hears of it, and the program goes on; also
// when the warning itself finds no memory as the run ends.
TEST_F(ZeelRunTest, AThreadThatFindsNoMemoryEndsFailedAndSaysWhy)
{
    using Telling = TaskMemory::ShortForTests::Telling;
    for (const Telling telling : {Telling::HasMemory, Telling::ShortToo}) {
        SCOPED_TRACE(telling == Telling::ShortToo ? "its warning short too" : "its warning told");
        ZeelThread thread;
        const ZeelJob j = job("spreads");
        thread.prepare(j, std::make_unique<TinyAlbum>(2));
        {
            const TaskMemory::ShortForTests shortOfMemory(telling);
            thread.start();
            ASSERT_TRUE(HandOff::wait(thread, 60000));
        }
        EXPECT_EQ(thread.progress.outcome(), ZeelProgress::Outcome::Failed);
        EXPECT_EQ(thread.progress.allWarnings(), QStringList{ZeelRun::outOfMemoryText()});
        EXPECT_EQ(filesIn(j.zeelFolder), QStringList());
    }
}

TEST_F(ZeelRunTest, TheThreadPlacesOnTheAlbumOpenWhenTheRunWasHandedOver)
{
    const OpenAlbum::Size handedOver{4000, 2000, 0, 300};
    const OpenAlbum::Size openedSince{6000, 3000, 36, 254};
    std::optional<OpenAlbum::Size> open = handedOver;
    std::atomic<int> offThreadReads{0};
    const std::thread::id gui = std::this_thread::get_id();
    OpenAlbum::install([&] {
        if (std::this_thread::get_id() != gui)
            ++offThreadReads;
        return open;
    });
    ZeelThread thread;
    auto album = std::make_unique<TinyAlbum>(2);
    QList<std::optional<OpenAlbum::Size>> seen;
    album->onRender = [&seen](int) { seen << OpenAlbum::current(); };
    thread.prepare(job("spreads"), std::move(album));
    // Another album is open (and read on the GUI thread) before the run starts.
    open = openedSince;
    EXPECT_EQ(OpenAlbum::current(), openedSince);
    thread.start();
    ASSERT_TRUE(HandOff::wait(thread, 60000));
    OpenAlbum::install({});
    EXPECT_EQ(seen, (QList<std::optional<OpenAlbum::Size>>{handedOver, handedOver}));
    EXPECT_EQ(offThreadReads, 0);
}

TEST_F(ZeelRunTest, TheWholeRunDrawsWithTheSettingsOfWhenItWasHandedOver)
{
    Preferences* const saved = appContext().prefs;
    Preferences atStart;
    atStart.setValue("ColorProfile", "Adobe RGB (1998)");
    atStart.setValue("centerToTrim", "true");
    appContext().prefs = &atStart;
    ZeelThread thread;
    auto album = std::make_unique<TinyAlbum>(2);
    // What the run's thread reads of the settings as it draws each spread;
    // held at the first until the settings have changed under it.
    QStringList seen;
    std::binary_semaphore held(0);
    std::binary_semaphore go(0);
    album->onRender = [&](int index) {
        if (index == 1) {
            held.release();
            go.acquire();
        }
        seen << ImagingPreferences::colorProfile() + (Centring::Choices::fromPreferences().toTrim ? " centred to trim" : "");
    };
    thread.prepare(job("spreads"), std::move(album));
    thread.start();
    ASSERT_TRUE(held.try_acquire_for(std::chrono::minutes(1)));
    // Changed in the store, then the store replaced by another, mid-run.
    atStart.setValue("ColorProfile", "sRGB IEC61966-2.1");
    atStart.setValue("centerToTrim", "false");
    Preferences another;
    another.setValue("ColorProfile", "ProPhoto");
    appContext().prefs = &another;
    go.release();
    ASSERT_TRUE(HandOff::wait(thread, 60000));
    appContext().prefs = saved;
    EXPECT_EQ(thread.progress.outcome(), ZeelProgress::Outcome::Finished);
    EXPECT_EQ(seen.join(" | ").toStdString(), "Adobe RGB (1998) centred to trim | Adobe RGB (1998) centred to trim");
}

} // namespace

TEST_F(ZeelRunTest, ARunOntoAFullDiskLeavesEveryEarlierPrintWhole)
{
    // The first run makes the prints; the second finds the disk full from
    // its first write on. What the first made stays as it was, byte for
    // byte, and the failure names the full disk.
    const struct {
        QString mode;
        bool pdf;
    } cases[] = {{"spreads", false}, {"pages", false}, {"spreads", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.toStdString() + (c.pdf ? " pdf" : ""));
        progress.reset();
        ZeelJob j = job(c.mode, c.pdf);
        j.zeelFolder = QDir(dir.path()).filePath(c.mode + (c.pdf ? "-pdf" : "") + "/Wedding  Zeeled!");
        TinyAlbum first(2);
        ZeelRun(j, first, progress).processList();
        ASSERT_EQ(progress.outcome(), ZeelProgress::Outcome::Finished);
        const QStringList earlier = filesIn(j.zeelFolder);
        ASSERT_FALSE(earlier.isEmpty());
        QList<QByteArray> earlierBytes;
        for (const QString& name : earlier)
            earlierBytes << bytesOf(QDir(j.zeelFolder).filePath(name));

        progress.reset();
        TinyAlbum again(2);
        {
            FullDisk full(64);
            ZeelRun(j, again, progress).processList();
        }
        EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Failed);
        ASSERT_FALSE(progress.warnings().isEmpty());
        EXPECT_TRUE(progress.warnings().first().contains(" could not be written: " + qt_error_string(EFBIG) + "."))
            << progress.warnings().first().toStdString();
        ASSERT_EQ(filesIn(j.zeelFolder), earlier);
        for (int i = 0; i < earlier.size(); ++i)
            EXPECT_EQ(bytesOf(QDir(j.zeelFolder).filePath(earlier[i])), earlierBytes[i]) << earlier[i].toStdString();
    }
}

// A full disk is told once, with what the run made, and the run stops: the
// spreads after it would meet the same disk.
TEST_F(ZeelRunTest, AFullDiskIsToldOnceWithACountAndStopsTheRun)
{
    for (const QString& mode : {QStringLiteral("spreads"), QStringLiteral("pages")}) {
        SCOPED_TRACE(mode.toStdString());
        progress.reset();
        ZeelJob j = job(mode);
        j.zeelFolder = QDir(dir.path()).filePath(mode + "-full/Wedding  Zeeled!");
        TinyAlbum album(6);
        std::optional<FullDisk> full;
        // Spreads 1 and 2 are written by then, spread 3 not yet.
        album.onRestore = [&](int index) {
            if (index == 2)
                full.emplace(64);
        };
        ZeelRun run(j, album, progress);
        run.processList();
        full.reset();

        EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Failed);
        const QString piece = mode == "spreads" ? "Wedding 03.jpg" : "Wedding 03 Left.jpg";
        EXPECT_EQ(progress.warnings(),
                  QStringList{piece + " could not be written: " + qt_error_string(EFBIG)
                              + ". The zeel stopped there: 2 of 6 spreads were written, spreads 3 to 6 not. Please make "
                                "room on the disk and zeel again."});
        EXPECT_FALSE(album.prepared.contains(4)) << "no spread is drawn after the one that met the full disk";
        const ZeelProgress::Counts counts = progress.counts();
        EXPECT_EQ(counts.due, 6);
        EXPECT_EQ(counts.written, 2);
        EXPECT_EQ(ZeelProgress::endHeading(progress.outcome(), counts), "Zeeling failed! Only 2 of 6 spreads were written.");
    }
}

// The same cause for several files is one line naming them, not a line a
// file; a refusal of the system's is told as one of permissions.
TEST_F(ZeelRunTest, TheSameCauseIsToldOnceForEveryFileItStopped)
{
    ZeelJob j = job("spreads");
    for (const char* blocked : {"Wedding 02.jpg", "Wedding 03.jpg", "Wedding 05.jpg", "Wedding 06.jpg"})
        QDir().mkpath(QDir(j.zeelFolder).filePath(blocked));
    TinyAlbum album(6);
    album.partlyPrepared = {3};
    ZeelRun run(j, album, progress);
    run.processList();
    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Failed);
    EXPECT_EQ(progress.warnings(),
              QStringList({"Folvane could not write Wedding 02.jpg, Wedding 03.jpg and 2 more files: "
                               + qt_error_string(EISDIR) + ".",
                           "Zeel Error! : We could not fully process Spread 4. Please check this spread and try zeeling "
                           "just this spread again!"}));
    EXPECT_EQ(filesIn(j.zeelFolder), QStringList({"Wedding 01.jpg", "Wedding 04.jpg"}));
    EXPECT_EQ(progress.counts().written, 2);
    EXPECT_EQ(progress.counts().whole, 1);
}

// The folders a run made go with it while nothing was put in them, as its
// other work files do: a run stopped before its first file (a quit right
// after Zeel it!), or a PDF run whose pages went with its Cancel, leaves no
// folder of its own behind; a folder that was there before, one the run
// wrote into, and one that holds anyone's file stay.
TEST_F(ZeelRunTest, TheFoldersARunMadeGoWithItWhileNothingWasPutInThem)
{
    const struct {
        const char* name;
        bool pdf;
        bool folderThereBefore;
        int cancelAtSpread; // -1: the run stops before its first spread
        bool folderStays;
    } cases[] = {
        {"stopped before its first spread", false, false, -1, false},
        {"a PDF cancelled at its second page", true, false, 1, false},
        {"a folder that was there before", false, true, -1, true},
        {"a run that wrote a print", false, false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ZeelJob j = job("spreads", c.pdf);
        j.zeelFolder = QDir(root.path()).filePath("Out/Wedding  Zeeled!");
        if (c.folderThereBefore) {
            ASSERT_TRUE(QDir().mkpath(j.zeelFolder));
        }
        TinyAlbum album(3);
        progress.reset();
        if (c.cancelAtSpread < 0)
            progress.requestCancel();
        album.onRender = [&](int index) {
            if (index == c.cancelAtSpread)
                progress.requestCancel();
        };
        ZeelRun(j, album, progress).processList();
        EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Cancelled);
        EXPECT_EQ(QFileInfo(j.zeelFolder).isDir(), c.folderStays);
        // "Out" was made by the run too, but for the folder that was there.
        EXPECT_EQ(QFileInfo(QDir(root.path()).filePath("Out")).isDir(), c.folderStays);
        EXPECT_EQ(progress.zeeledFolder(), c.folderStays ? j.zeelFolder : QString())
            << "the window names no folder that is gone";
        EXPECT_TRUE(WorkFiles::outstanding().isEmpty());
    }

    // A folder made for the job that holds a file of anyone's stays.
    QTemporaryDir root;
    ZeelJob j = job("spreads");
    j.zeelFolder = QDir(root.path()).filePath("Wedding  Zeeled!");
    ASSERT_TRUE(QDir().mkpath(j.zeelFolder));
    WorkFiles::madeFolder(j.zeelFolder);
    j.madeFolders << j.zeelFolder;
    ASSERT_TRUE(writeFile(QDir(j.zeelFolder).filePath("notes.txt"), "a person's"));
    TinyAlbum album(2);
    progress.reset();
    progress.requestCancel();
    ZeelRun(j, album, progress).processList();
    EXPECT_EQ(bytesOf(QDir(j.zeelFolder).filePath("notes.txt")), "a person's");
    EXPECT_TRUE(WorkFiles::outstanding().isEmpty());
}

// An output folder that cannot be made says why, not "permissions".
TEST_F(ZeelRunTest, AFolderThatCannotBeMadeNamesTheSystemsReason)
{
    ZeelJob j = job("spreads");
    ASSERT_TRUE(QFile(QDir(dir.path()).filePath("Out")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile(QDir(dir.path()).filePath("Desktop")).open(QIODevice::WriteOnly));
    TinyAlbum album(2);
    ZeelRun run(j, album, progress);
    run.processList();
    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Failed);
    EXPECT_EQ(progress.warnings(), QStringList{"The Zeeled! folder " + j.desktopZeelFolder + " could not be made: "
                                               + qt_error_string(ENOTDIR) + ". Nothing was zeeled."});
    EXPECT_TRUE(album.prepared.isEmpty());
}

// The heading of the run's end counts what was made when not all of it.
TEST(ZeelEndHeading, CountsWhatWasMade)
{
    using Outcome = ZeelProgress::Outcome;
    struct Case { Outcome outcome; ZeelProgress::Counts counts; QString heading; };
    const Case cases[] = {
        {Outcome::Finished, {5, 5, 5}, ""},
        {Outcome::Finished, {5, 5, 4}, "Zeeling is complete: 4 of 5 spreads are whole. Please see the warnings!"},
        {Outcome::Finished, {1, 1, 0}, "Zeeling is complete: 0 of 1 spread is whole. Please see the warnings!"},
        {Outcome::Failed, {5, 3, 3}, "Zeeling failed! Only 3 of 5 spreads were written."},
        {Outcome::Failed, {5, 0, 0}, "Zeeling failed! No spread was written."},
        {Outcome::Failed, {5, 3, 3, true, false}, "Zeeling failed! The PDF was not made."},
        {Outcome::Failed, {0, 0, 0}, ""},
        {Outcome::Cancelled, {5, 2, 2}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZeelProgress::endHeading(c.outcome, c.counts), c.heading) << c.heading.toStdString();
}
