// The upload run against the fake PhotoShelter: every spread of a small
// drawn album exported and uploaded on the run's thread, failures reported
// per spread while the rest go on, Cancel and the run's folder.
#include "support/Patience.h"
#include "GalleryTestSupport.h"

#include "gallery/GalleryReplyStatus.h"
#include "gallery/GallerySpreadExport.h"
#include "gallery/GalleryUploadReport.h"
#include "gallery/GalleryUploadRun.h"
#include "gallery/PhotoShelterUploadHook.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "model/CenterOffset.h"
#include "model/OpenAlbum.h"
#include "net/NetTestHelpers.h"
#include "output/TinyAlbum.h"
#include "app/Exceptions.h"
#include "app/HandOff.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <new>
#include <semaphore>
#include <stdexcept>

using Endpoint = FakeGalleryServer::Endpoint;
using Fault = FakeGalleryServer::Fault;

namespace {
QStringList runFolders()
{
    return QDir(QDir::tempPath()).entryList({"folvane-gallery-*"}, QDir::Dirs);
}
} // namespace

class GalleryUploadRunTest : public GalleryTest {
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        // A temporary folder of this test's own, so runs of other tests at
        // the same time do not show among its run folders.
        savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        galleryId = gallery.addGallery("", "Proofs");
        signIn();
        foldersBefore = runFolders();
        run.setTickInterval(20);
    }

    void TearDown() override
    {
        GalleryUploadRun::retries() = GalleryUploadRun::Retries{};
        qputenv("TMPDIR", savedTmp);
        GalleryTest::TearDown();
    }

    GalleryUploadRun::Job job(int spreads, const QString& size = GallerySpreadExport::kSmall)
    {
        album = std::make_shared<TinyAlbum>(spreads);
        GalleryUploadRun::Job j;
        j.service = "PhotoShelter";
        j.album = album;
        j.size = size;
        j.fullSize = QSize(4000, 2000);
        j.dpi = 300;
        j.upload = photoShelterUploader(uploadClient, panel.current->detachedCopy(), galleryId);
        return j;
    }
    // Runs to the end; the lines of the report.
    QStringList runToEnd(GalleryUploadRun::Job j)
    {
        QSignalSpy finished(&run, &GalleryUploadRun::finished);
        EXPECT_TRUE(run.start(std::move(j)));
        EXPECT_TRUE(waitUntil([&] { return finished.count() > 0; }));
        drainEvents();
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(run.running());
        return finished.isEmpty() ? QStringList() : finished[0][0].toStringList();
    }
    QStringList uploadedNames() const
    {
        QStringList names;
        for (const auto& up : gallery.uploads())
            names << QString::fromUtf8(up.fileName);
        return names;
    }

    std::shared_ptr<PhotoShelterClient> uploadClient = std::make_shared<PhotoShelterClient>(panel);
    std::shared_ptr<TinyAlbum> album;
    GalleryUploadRun run;
    QString galleryId;
    QStringList foldersBefore;
    QTemporaryDir tmp;
    QByteArray savedTmp;
};

TEST_F(GalleryUploadRunTest, AllGoodUploadsEverySpreadAtTheChosenSizeAndLeavesNoFiles)
{
    QSignalSpy progress(&run, &GalleryUploadRun::progress);
    EXPECT_TRUE(runToEnd(job(3)).isEmpty());
    EXPECT_EQ(uploadedNames(), (QStringList{"Spread 01.jpg", "Spread 02.jpg", "Spread 03.jpg"}));
    for (const auto& up : gallery.uploads()) {
        EXPECT_EQ(up.galleryId, galleryId);
        const QImage picture = QImage::fromData(up.data, "JPEG");
        EXPECT_EQ(picture.size(), QSize(1024, 512));
        EXPECT_EQ(std::lround(picture.dotsPerMeterX() * 0.0254), 300);
    }
    for (const QList<QVariant>& tick : progress) {
        EXPECT_GE(tick[0].toLongLong(), 1);
        EXPECT_LE(tick[0].toLongLong(), 3);
        EXPECT_EQ(tick[1].toLongLong(), 3);
    }
    EXPECT_EQ(runFolders(), foldersBefore); // the run's folder and files are gone
}

TEST_F(GalleryUploadRunTest, PictureSizePerMenuText)
{
    const QSize full(6000, 2400);
    EXPECT_EQ(GallerySpreadExport::pictureSize(GallerySpreadExport::kSmall, full), QSize(1024, 410));
    EXPECT_EQ(GallerySpreadExport::pictureSize(GallerySpreadExport::kMedium, full), QSize(2048, 819));
    EXPECT_EQ(GallerySpreadExport::pictureSize(GallerySpreadExport::kFull, full), full);
    EXPECT_EQ(GallerySpreadExport::pictureSize(QString(), QSize(1000, 3000)), QSize(683, 2048));
    EXPECT_EQ(GallerySpreadExport::fileName(0), "Spread 01.jpg");
    EXPECT_EQ(GallerySpreadExport::fileName(123), "Spread 124.jpg");
}

TEST_F(GalleryUploadRunTest, FailedExportIsReportedAndTheRestUploaded)
{
    auto j = job(3);
    album->onRender = [](int index) {
        if (index == 1)
            throw IOException("no memory for the picture");
    };
    EXPECT_EQ(runToEnd(std::move(j)),
              QStringList{"Folvane wasn't able to create a picture to upload, skipping Spread 2."});
    EXPECT_EQ(uploadedNames(), (QStringList{"Spread 01.jpg", "Spread 03.jpg"}));
    EXPECT_EQ(album->restored, (QList<int>{0, 1, 2})); // pictures let go also after the failed render
}

// A photo not there is named by its path in the spread it is on: the
// spread goes up with the missing-file picture in its place, or, for a run
// that skips such spreads (the file-only services), is left out.
TEST_F(GalleryUploadRunTest, AMissingPhotoIsNamedInItsSpread)
{
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "sent");
        const qsizetype before = uploadedNames().size();
        auto j = job(3);
        j.skipOnLoaderMessage = skip;
        album->missingImage = {1};
        const QString named = QStringLiteral("Spread 2: File not found: /nowhere/missing1.jpg");
        EXPECT_EQ(runToEnd(std::move(j)),
                  skip ? QStringList({named, "Folvane wasn't able to create a picture to upload, skipping Spread 2."})
                       : QStringList{named + " (the missing-file picture is in its place)"});
        EXPECT_EQ(uploadedNames().mid(before), skip ? QStringList({"Spread 01.jpg", "Spread 03.jpg"})
                                                    : QStringList({"Spread 01.jpg", "Spread 02.jpg", "Spread 03.jpg"}));
    }
}

TEST_F(GalleryUploadRunTest, AStalledUploadIsReportedAndTheRestGoUp)
{
    PhotoShelterSignIn::waits().uploadStall = 1;
    auto j = job(3);
    const auto upload = j.upload;
    int index = 0;
    j.upload = [&, upload](const QString& file, const GalleryTransferWatch& watch) {
        gallery.setFault(Endpoint::Upload, index++ == 0 ? Fault::Stall : Fault::None);
        return upload(file, watch);
    };
    const QStringList lines = runToEnd(std::move(j));
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("Spread 1: the whole spread was sent, but PhotoShelter's answer never came"))
        << lines[0].toStdString();
    EXPECT_EQ(uploadedNames(), (QStringList{"Spread 02.jpg", "Spread 03.jpg"}));
    EXPECT_TRUE(run.lastEnding().refusal.isEmpty());
    EXPECT_EQ(run.lastEnding().mayHave, QList<int>{0});
}

// A spread sent whole whose answer is lost may be on the service: it is
// told as such, never counted with those that did not go up, and the run
// goes on.
TEST_F(GalleryUploadRunTest, ASpreadWhoseAnswerWasLostMayHaveGoneUp)
{
    auto j = job(3);
    const auto upload = j.upload;
    int index = 0;
    j.upload = [&, upload](const QString& file, const GalleryTransferWatch& watch) {
        gallery.setFault(Endpoint::Upload, index++ == 1 ? Fault::Lost : Fault::None);
        return upload(file, watch);
    };
    const QStringList lines = runToEnd(std::move(j));
    EXPECT_EQ(lines, QStringList{"Spread 2: the whole spread was sent, but PhotoShelter's answer never came (the server "
                                 "closed the connection without answering): it may have gone up. Please look at the "
                                 "gallery before sending it again."});
    // The service took all three; the program knows of two.
    EXPECT_EQ(uploadedNames(), (QStringList{"Spread 01.jpg", "Spread 02.jpg", "Spread 03.jpg"}));
    const GalleryUploadRun::Ending& ending = run.lastEnding();
    EXPECT_EQ(ending.uploaded, (QList<int>{0, 2}));
    EXPECT_EQ(ending.mayHave, QList<int>{1});
    EXPECT_FALSE(GalleryUploadReport::allUp(ending));
    EXPECT_EQ(GalleryUploadReport::report(lines, ending, "PhotoShelter"),
              "Some errors occurred:\n" + lines[0] + "\n2 of 3 spreads went up, spread 2 may have.");
    EXPECT_EQ(GalleryUploadReport::summary(ending, "PhotoShelter"), "2 of 3 spreads went up to PhotoShelter, 1 may have");
}

// A refusal every spread would meet ends the run at once and is told once;
// so does an answer that says nothing of the spread sent whole, which may
// be there and is never sent again; only a busy service (429), which did
// nothing, gets the spread again a few times first.
TEST_F(GalleryUploadRunTest, ARefusalOfEverySpreadEndsTheRunAndABusyServiceIsTriedAgain)
{
    GalleryUploadRun::retries() = GalleryUploadRun::Retries{2, 10, 40};
    const struct {
        const char* name;
        Fault fault;
        int spared;     // spreads that go up first
        int requests;   // uploads the service sees
        int tries;      // sendings of the spread that ended the run
        const char* cause;
        bool mayHave;   // the spread that ended the run may be on the service
    } cases[] = {
        {"refused", Fault::Refused, 2, 3, 1, "PhotoShelter refused the upload: Not allowed here", false},
        {"sign-in gone", Fault::SessionRequired, 0, 1, 1, "PhotoShelter no longer accepts the sign-in", false},
        {"garbled", Fault::Garbled, 1, 2, 1, "PhotoShelter did not confirm the upload.", true},
        {"busy", Fault::TooMany, 1, 4, 3, "The upload to PhotoShelter failed: PhotoShelter answered with HTTP status 429",
         false},
        {"service error", Fault::ServerError, 0, 1, 1, "The upload to PhotoShelter failed: PhotoShelter answered with HTTP "
                                                       "status 500", true},
        {"error page", Fault::NotJson, 1, 2, 1, "The upload to PhotoShelter failed: PhotoShelter answered with HTTP "
                                                "status 502", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = gallery.requestCount(Endpoint::Upload);
        const int uploadsBefore = int(gallery.uploads().size());
        gallery.setFault(Endpoint::Upload, c.fault, c.spared);
        QSignalSpy progress(&run, &GalleryUploadRun::progress);
        EXPECT_TRUE(runToEnd(job(6)).isEmpty()) << "the cause is not a line of its own";
        const GalleryUploadRun::Ending& ending = run.lastEnding();
        EXPECT_TRUE(ending.refusal.startsWith(QString::fromLatin1(c.cause))) << ending.refusal.toStdString();
        EXPECT_EQ(ending.refusedSpread, c.spared);
        EXPECT_EQ(ending.tries, c.tries);
        EXPECT_EQ(ending.uploaded.size(), c.spared);
        EXPECT_EQ(ending.mayHave, c.mayHave ? QList<int>{c.spared} : QList<int>{});
        // The next step never sends a spread that may be there without a look.
        const QString report = GalleryUploadReport::report({}, ending, "PhotoShelter");
        EXPECT_EQ(report.contains("Press Upload to try again"), !c.mayHave && c.fault != Fault::SessionRequired)
            << report.toStdString();
        EXPECT_EQ(report.contains("Please look at the gallery before you try again"), c.mayHave) << report.toStdString();
        // Only a busy service is said to be busy.
        for (const QList<QVariant>& tick : progress)
            if (tick[2].toString().contains("busy"))
                EXPECT_EQ(c.fault, Fault::TooMany) << tick[2].toString().toStdString();
        EXPECT_EQ(gallery.requestCount(Endpoint::Upload) - before, c.requests);
        EXPECT_EQ(int(gallery.uploads().size()) - uploadsBefore, c.spared);
        EXPECT_EQ(album->prepared.size(), c.spared + 1) << "no spread is drawn after the refusal";
    }
}

TEST_F(GalleryUploadRunTest, ABusyServiceThatRecoversGetsTheSpreadAndTheRunGoesOn)
{
    GalleryUploadRun::retries() = GalleryUploadRun::Retries{3, 10, 40};
    auto j = job(3);
    const auto upload = j.upload;
    int calls = 0;
    j.upload = [&, upload](const QString& file, const GalleryTransferWatch& watch) {
        // The second spread meets a busy service twice.
        ++calls;
        gallery.setFault(Endpoint::Upload, calls == 2 || calls == 3 ? Fault::TooMany : Fault::None);
        return upload(file, watch);
    };
    EXPECT_TRUE(runToEnd(std::move(j)).isEmpty());
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(uploadedNames(), (QStringList{"Spread 01.jpg", "Spread 02.jpg", "Spread 03.jpg"}));
    EXPECT_TRUE(run.lastEnding().refusal.isEmpty());
}

TEST_F(GalleryUploadRunTest, ThePauseBeforeSendingAgainGrowsAndTakesTheServicesOwnWithinABound)
{
    GalleryUploadRun::retries() = GalleryUploadRun::Retries{3, 2000, 30000};
    const struct {
        int retry;
        int retryAfter;
        int pause;
    } cases[] = {
        {0, -1, 2000}, {1, -1, 4000}, {2, -1, 8000}, {5, -1, 30000}, // doubled, held to the longest
        {0, 0, 0},     {0, 5, 5000},  {2, 30, 30000},                 // the service's own
        {0, 31, -1},   {0, 3600, -1},                                 // longer than we wait: not again
    };
    for (const auto& c : cases)
        EXPECT_EQ(GalleryUploadRun::pauseBefore(c.retry, c.retryAfter), c.pause) << c.retry << " " << c.retryAfter;

    // "Retry-After" as seconds or as a date, from the last reply's headers.
    const QByteArray date = QDateTime::currentDateTimeUtc().addSecs(120).toString(Qt::RFC2822Date).toLatin1();
    EXPECT_EQ(GalleryReplyStatus::retryAfterSeconds("HTTP/1.1 429 Too Many\r\nRetry-After: 12\r\n\r\n"), 12);
    EXPECT_NEAR(GalleryReplyStatus::retryAfterSeconds("HTTP/1.1 503 Busy\r\nretry-after: " + date + "\r\n\r\n"), 120, 5);
    EXPECT_EQ(GalleryReplyStatus::retryAfterSeconds("HTTP/1.1 100 Continue\r\nRetry-After: 9\r\n\r\nHTTP/1.1 429 No\r\n\r\n"),
              -1);
    EXPECT_EQ(GalleryReplyStatus::retryAfterSeconds("HTTP/1.1 429 No\r\nRetry-After: soon\r\n\r\n"), -1);
    EXPECT_EQ(GalleryReplyStatus::retryAfterSeconds(QByteArray()), -1);
}

TEST_F(GalleryUploadRunTest, CancelDuringThePauseEndsTheRunAtOnce)
{
    GalleryUploadRun::retries() = GalleryUploadRun::Retries{3, 60000, 60000};
    gallery.setFault(Endpoint::Upload, Fault::TooMany);
    QSignalSpy finished(&run, &GalleryUploadRun::finished);
    ASSERT_TRUE(run.start(job(2)));
    ASSERT_TRUE(waitUntil([&] { return gallery.requestCount(Endpoint::Upload) == 1; }));
    run.stop();
    EXPECT_TRUE(waitUntil([&] { return finished.count() > 0; }, Patience::kMs)) << "a minute's pause is not waited out";
    EXPECT_TRUE(run.lastEnding().stopped);
    EXPECT_TRUE(run.lastEnding().refusal.isEmpty());
    EXPECT_EQ(gallery.requestCount(Endpoint::Upload), 1);
}

// Cancel while a spread's answer is awaited, its whole file gone out: the
// service has it all, so the report counts it as one that may have gone up
// and says why.
TEST_F(GalleryUploadRunTest, ACancelAfterAWholeSpreadWentOutCountsItAsOneThatMayHaveGoneUp)
{
    PhotoShelterSignIn::waits().uploadStall = 60; // only the Cancel ends the wait
    gallery.setFault(Endpoint::Upload, Fault::Slow, 1);
    QSignalSpy finished(&run, &GalleryUploadRun::finished);
    ASSERT_TRUE(run.start(job(3)));
    ASSERT_TRUE(waitUntil([&] { return gallery.uploads().size() == 2; })) << "the service took the second spread";
    run.stop();
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }, Patience::kMs));
    const GalleryUploadRun::Ending& ending = run.lastEnding();
    EXPECT_TRUE(ending.stopped);
    EXPECT_EQ(ending.uploaded, QList<int>{0});
    EXPECT_EQ(ending.mayHave, QList<int>{1});
    EXPECT_EQ(GalleryUploadReport::report(finished[0][0].toStringList(), ending, "PhotoShelter"),
              "The upload to PhotoShelter was cancelled: 1 of 3 spreads went up, spread 2 may have, spread 3 did not. "
              "Spread 2 was sent whole before the Cancel, and PhotoShelter's answer had not come: please look at the "
              "gallery before sending it again.");
    EXPECT_EQ(GalleryUploadReport::summary(ending, "PhotoShelter"), "1 of 3 spreads went up to PhotoShelter, 1 may have");
}

TEST_F(GalleryUploadRunTest, AfterStopNoProgressNamesASpreadInWork)
{
    PhotoShelterSignIn::waits().uploadStall = 60;
    gallery.setFault(Endpoint::Upload, Fault::Stall);
    QSignalSpy finished(&run, &GalleryUploadRun::finished);
    QSignalSpy progress(&run, &GalleryUploadRun::progress);
    ASSERT_TRUE(run.start(job(3)));
    ASSERT_TRUE(waitUntil([&] { return gallery.requestCount(Endpoint::Upload) == 1 && progress.count() > 0; }));
    run.stop();
    const qsizetype ticks = progress.count();
    EXPECT_TRUE(waitUntil([&] { return finished.count() > 0; }, Patience::kMs));
    EXPECT_EQ(progress.count(), ticks) << "the run is stopping, not uploading";
}

TEST_F(GalleryUploadRunTest, ThrownFailureEndsTheRunWithALine)
{
    auto j = job(3);
    album->onRender = [](int index) {
        if (index == 1)
            throw std::runtime_error("out of pictures");
    };
    EXPECT_EQ(runToEnd(std::move(j)), QStringList{"The upload stopped: out of pictures"});
    EXPECT_EQ(uploadedNames(), QStringList{"Spread 01.jpg"});
    EXPECT_EQ(runFolders(), foldersBefore);
}

// Memory that runs out part-way ends the run with its one line, even when
// the upload's thread finds none to add the line or to hand its last call
// back to the window.
TEST_F(GalleryUploadRunTest, MemoryThatRunsOutEndsTheRunWithItsLineWhenNoneIsLeftToTellIt)
{
    auto j = job(3);
    GalleryUploadRun::setBeforeEachSpread([](int spread, const std::function<bool()>&) {
        if (spread == 1)
            throw std::bad_alloc();
    });
    const auto unhook = qScopeGuard([] { GalleryUploadRun::setBeforeEachSpread({}); });
    const HandOff::QueueShortForTests noCallBack;
    EXPECT_EQ(runToEnd(std::move(j)), QStringList{"The upload stopped: there was not enough memory to go on. Try "
                                                  "closing any running programs."});
    EXPECT_EQ(uploadedNames(), QStringList{"Spread 01.jpg"});
    EXPECT_EQ(runFolders(), foldersBefore);
}

TEST_F(GalleryUploadRunTest, WithoutUploadHookNothingIsClaimed)
{
    auto j = job(2);
    j.service = "SmugMug";
    j.upload = nullptr;
    EXPECT_EQ(runToEnd(std::move(j)), QStringList{"Folvane can't upload to SmugMug yet."});
    EXPECT_TRUE(album->prepared.isEmpty());
}

TEST_F(GalleryUploadRunTest, RunFolderGoneMidRunReportsTheRestAsNotMade)
{
    auto j = job(3);
    album->onRender = [this](int index) {
        if (index != 1)
            return;
        for (const QString& name : runFolders())
            if (!foldersBefore.contains(name))
                QDir(QDir::temp().filePath(name)).removeRecursively();
    };
    EXPECT_EQ(runToEnd(std::move(j)),
              (QStringList{"Folvane wasn't able to create a picture to upload, skipping Spread 2.",
                           "Folvane wasn't able to create a picture to upload, skipping Spread 3."}));
    EXPECT_EQ(uploadedNames(), QStringList{"Spread 01.jpg"});
}

TEST_F(GalleryUploadRunTest, DeletingTheRunMidTransferStopsItAndTheThreadEndsAlone)
{
    // The stall would last a minute: only the cancel can end it soon.
    PhotoShelterSignIn::waits().uploadStall = 60;
    gallery.setFault(Endpoint::Upload, Fault::Stall);
    auto owned = std::make_unique<GalleryUploadRun>();
    QSignalSpy finished(owned.get(), &GalleryUploadRun::finished);
    ASSERT_TRUE(owned->start(job(3)));
    ASSERT_TRUE(waitUntil([&] { return gallery.requestCount(Endpoint::Upload) == 1; }));
    const QPointer<QThread> thread = owned->thread();
    ASSERT_FALSE(thread.isNull());
    owned.reset(); // the window goes at once
    EXPECT_TRUE(waitUntil([&] { return thread.isNull(); }, Patience::kMs));
    drainEvents();
    EXPECT_EQ(gallery.requestCount(Endpoint::Upload), 1); // nothing after the cancel
    EXPECT_EQ(album->prepared, QList<int>{0});
    EXPECT_EQ(runFolders(), foldersBefore);
}

TEST_F(GalleryUploadRunTest, CancelWhileASpreadIsRenderedSendsNothingMore)
{
    std::atomic<bool> rendering{false};
    std::atomic<bool> release{false};
    auto j = job(2);
    album->onRender = [&](int) {
        rendering = true;
        while (!release)
            QThread::msleep(2);
    };
    QSignalSpy finished(&run, &GalleryUploadRun::finished);
    ASSERT_TRUE(run.start(std::move(j)));
    const QPointer<QThread> thread = run.thread();
    ASSERT_TRUE(waitUntil([&] { return rendering.load(); }));
    run.cancel();
    release = true;
    EXPECT_FALSE(run.running());
    EXPECT_TRUE(waitUntil([&] { return thread.isNull(); }, Patience::kMs));
    drainEvents();
    EXPECT_EQ(gallery.requestCount(Endpoint::Upload), 0);
    EXPECT_EQ(album->prepared, QList<int>{0});
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(GalleryUploadRunTest, SpreadsArePlacedOnTheAlbumOpenWhenTheRunStarted)
{
    const OpenAlbum::Size atStart{4000, 2000, 0, 300};
    const OpenAlbum::Size openedSince{6000, 3000, 36, 254};
    std::optional<OpenAlbum::Size> open = atStart;
    std::atomic<int> offThreadReads{0};
    QThread* const gui = QThread::currentThread();
    OpenAlbum::install([&] {
        if (QThread::currentThread() != gui)
            ++offThreadReads;
        return open;
    });
    std::atomic<bool> changed{false};
    QList<std::optional<OpenAlbum::Size>> seen;
    auto j = job(1);
    album->onRender = [&](int) {
        // Drawn only once another album is open (and read on the GUI thread).
        while (!changed)
            QThread::msleep(2);
        seen << OpenAlbum::current();
    };
    QSignalSpy finished(&run, &GalleryUploadRun::finished);
    ASSERT_TRUE(run.start(std::move(j)));
    open = openedSince;
    EXPECT_EQ(OpenAlbum::current(), openedSince);
    changed = true;
    EXPECT_TRUE(waitUntil([&] { return finished.count() > 0; }));
    drainEvents();
    OpenAlbum::install({});
    EXPECT_EQ(seen, QList<std::optional<OpenAlbum::Size>>{atStart});
    EXPECT_EQ(offThreadReads, 0);
}

TEST_F(GalleryUploadRunTest, TheWholeRunDrawsWithTheSettingsOfItsStart)
{
    prefs->setValue("ColorProfile", "Adobe RGB (1998)");
    prefs->setValue("centerToGutter", "true");
    // What the run's thread reads of the settings as it draws each spread;
    // held at the second until the settings have changed under it.
    QStringList seen;
    std::binary_semaphore held(0);
    std::binary_semaphore go(0);
    auto j = job(2);
    album->onRender = [&](int index) {
        if (index == 1) {
            held.release();
            go.acquire();
        }
        seen << ImagingPreferences::colorProfile() + (Centring::Choices::fromPreferences().toGutter ? " to the gutter" : "");
    };
    QSignalSpy finished(&run, &GalleryUploadRun::finished);
    ASSERT_TRUE(run.start(std::move(j)));
    ASSERT_TRUE(held.try_acquire_for(std::chrono::minutes(1)));
    // Changed in the store, then the store replaced by another, mid-run.
    prefs->setValue("ColorProfile", "sRGB IEC61966-2.1");
    prefs->setValue("centerToGutter", "false");
    auto another = std::make_unique<Preferences>();
    another->setValue("ColorProfile", "ProPhoto");
    appContext().prefs = another.get();
    std::swap(prefs, another);
    go.release();
    EXPECT_TRUE(waitUntil([&] { return finished.count() > 0; }));
    drainEvents();
    EXPECT_EQ(seen.join(" | ").toStdString(), "Adobe RGB (1998) to the gutter | Adobe RGB (1998) to the gutter");
}
