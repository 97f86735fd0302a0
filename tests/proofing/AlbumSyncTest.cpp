// The spread walk after a save: which spreads go up as pictures, which only
// send their place, what each reply does to the album, and the clean-up at
// the end of a complete walk.
#include "ProofingTestSupport.h"

#include "app/PasswordCipher.h"
#include "app/SettingsSource.h"
#include "model/ModuleUndoRedo.h"
#include "net/HttpCURLSMBS.h"
#include "prefs/Preferences.h"
#include "proofing/SpreadUploadPictures.h"
#include "support/FakeProofingServer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

using AlbumSync = ProofingTest;

QList<QByteArray> paths(const QList<FakeHttpServer::Request>& requests)
{
    QList<QByteArray> list;
    for (const auto& request : requests)
        list << request.path;
    return list;
}

TEST_F(AlbumSync, UploadsOnlyTheChangedSpreadThenCleansUp)
{
    server.setReply("/crm_scripts/galvo/galvoupdatespreadimage.php", Reply::text("SpreadNumber=413"));
    server.setReply("/crm_scripts/galvo/galvodeletespread.php", Reply::text("ok"));
    auto album = linkedAlbum({412, 413, 415});
    album->Spreads[1]->needsSynch = true;

    album->SmartGalvoSynch();
    EXPECT_TRUE(saved) << "a walk that starts marks the album in step";
    ASSERT_TRUE(walkEnds(*album));
    ASSERT_TRUE(server.waitForRequests(2));
    const auto requests = server.requests();
    ASSERT_EQ(paths(requests), (QList<QByteArray>{"/crm_scripts/galvo/galvoupdatespreadimage.php",
                                                  "/crm_scripts/galvo/galvodeletespread.php"}));

    const auto& upload = requests[0];
    EXPECT_EQ(upload.fieldNames(), (QList<QByteArray>{"albumid", "spreadimg", "spreadnumber", "displayorder",
                                                      "spreadimgfn", "adminid", "width", "height"}));
    EXPECT_EQ(upload.field("albumid"), "1");
    EXPECT_EQ(upload.field("spreadnumber"), "413");
    EXPECT_EQ(upload.field("displayorder"), "2");
    EXPECT_EQ(upload.field("adminid"), "7");
    EXPECT_EQ(upload.field("width"), "2048");
    EXPECT_EQ(upload.field("height"), "1024");
    // Pictures travel as Base64 in lines of 76 characters.
    const QByteArray base64 = upload.field("spreadimg");
    EXPECT_EQ(base64.split('\n').first().trimmed().size(), 76);
    const QImage picture = QImage::fromData(QByteArray::fromBase64(base64), "JPEG");
    EXPECT_EQ(picture.size(), QSize(2048, 1024));
    EXPECT_TRUE(QImage::fromData(QByteArray::fromBase64(upload.field("spreadimgfn")), "PNG").size() == QSize(2048, 1024));

    const auto& cleanup = requests[1];
    EXPECT_EQ(cleanup.fieldNames(), (QList<QByteArray>{"albumid", "spreadnumber", "cleanup", "adminid"}));
    EXPECT_EQ(cleanup.field("spreadnumber"), "412,413,415");
    EXPECT_EQ(cleanup.field("cleanup"), "true");

    EXPECT_FALSE(album->Spreads[1]->needsSynch);
    EXPECT_TRUE(album->needsVQPuploaded);
    EXPECT_TRUE(saved);
}

TEST_F(AlbumSync, ReorderedAlbumSendsThePlaceOfUnchangedSpreads)
{
    server.setReply("/crm_scripts/galvo/galvoupdatespreaddata.php", Reply::text("1"));
    server.setReply("/crm_scripts/galvo/galvoupdatespreadimage.php", Reply::text("SpreadNumber=40"));
    auto album = linkedAlbum({12, 40, 13});
    album->Spreads[1]->needsSynch = true;
    album->wasReordered = true;

    album->SmartGalvoSynch();
    ASSERT_TRUE(walkEnds(*album));
    ASSERT_TRUE(server.waitForRequests(4));
    const auto requests = server.requests();
    EXPECT_EQ(paths(requests), (QList<QByteArray>{"/crm_scripts/galvo/galvoupdatespreaddata.php",
                                                  "/crm_scripts/galvo/galvoupdatespreadimage.php",
                                                  "/crm_scripts/galvo/galvoupdatespreaddata.php",
                                                  "/crm_scripts/galvo/galvodeletespread.php"}));
    EXPECT_EQ(requests[0].fieldNames(), (QList<QByteArray>{"albumid", "spreadnumber", "displayorder"}));
    EXPECT_EQ(requests[2].field("spreadnumber"), "13");
    EXPECT_EQ(requests[2].field("displayorder"), "3");
    EXPECT_EQ(requests[3].field("spreadnumber"), "12,40,13");
    EXPECT_FALSE(album->wasReordered);
}

// One spread the service does not know yet, and what each reply leaves.
TEST_F(AlbumSync, EachReplyFormLeavesTheAlbumAsItShould)
{
    GalvoRequests::setTimeLimitCap(1);
    struct Case {
        const char* name;
        Reply reply;
        qint64 number;       // the spread's number afterwards
        bool accepted;       // needsSynch cleared, revision due
        bool cleanedUp;
        QString told;          // the one message, or none
        int refusedStatus = 0; // the status the refusal message names
    };
    const QString unknown = QStringLiteral("Galvo did not say whether it took spread 1: ");
    const QString later = QStringLiteral(" The spreads not synced yet are sent at the next save.");
    const Case cases[] = {
        {"number", Reply::text("SpreadNumber=57"), 57, true, true, {}},
        {"lower case, trailing letters", Reply::text("spreadnumber=12abc"), 12, true, true, {}},
        {"letters only", Reply::text("SpreadNumber=abc"), 0, true, false, {}},
        // The walk goes on past a refusal, and the refusals are told once
        // when it ends.
        {"marker alone", Reply::text("SpreadNumber="), -1, false, false,
         "Galvo did not take spread 1 of the album 'Smith Wedding' (it answered \"SpreadNumber=\"). It is sent again "
         "at the next save."},
        {"a web page in place of the answer", Reply::text("<html><body>Upgrading</body></html>"), -1, false, false,
         unknown + "the server answered with a web page instead of its reply." + later},
        {"server error page", Reply::withStatus(500, "Internal error"), -1, false, false, {}, 500},
        {"error status saying yes", Reply::withStatus(500, "1"), -1, false, false, {}, 500},
        {"empty error page", Reply::withStatus(500), -1, false, false, {}, 500},
        {"too many requests", Reply::withStatus(429), -1, false, false, {}, 429},
        // Its first half alone reads like a whole acceptance. The server
        // was there and may have taken the spread: what it sent is told, not
        // a connection to check.
        {"cut short", Reply::cutMidBody("SpreadNumber=57SpreadNumber=57"), -1, false, false,
         unknown + "the connection broke off before the whole reply came." + later},
        {"garbled", Reply::garbage(), -1, false, false, unknown + "the server's reply was garbled." + later},
        {"endless", Reply::endless(), -1, false, false,
         unknown + "the server's reply did not end where it should and was stopped." + later},
        {"connection dropped", Reply::drop(), -1, false, false,
         unknown + "the server closed the connection without answering." + later},
        {"time-out", Reply::neverAnswer(), -1, false, false,
         unknown + "the server did not answer in time. This is likely a connectivity issue: can you please check "
                   "you're connected to the internet?" + later},
    };
    // An endless reply ends at the reply size limit.
    qputenv("FOLVANE_SETTING_REPLYSIZELIMIT", "65536");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        answers.clear();
        server.setReply("/crm_scripts/galvo/galvoupdatespreadimage.php", c.reply);
        auto album = linkedAlbum({-1});
        album->SmartGalvoSynch();
        ASSERT_TRUE(walkEnds(*album));
        drainEvents();
        EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), c.number);
        EXPECT_EQ(album->needsVQPuploaded, c.accepted);
        EXPECT_EQ(saved, c.accepted) << "a failed spread marks the album not in step";
        EXPECT_EQ(server.requestCount(), c.cleanedUp ? 2 : 1);
        if (!c.told.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return !answers.askedTexts().isEmpty(); }));
            drainEvents();
            EXPECT_EQ(answers.askedTexts(), QStringList{c.told});
        } else if (!c.refusedStatus) {
            EXPECT_TRUE(answers.askedTexts().isEmpty());
        }
        if (c.refusedStatus) {
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{QStringLiteral("Galvo refused to sync the album: the server answered with the status %1. "
                                                 "The spreads not synced yet are sent at the next save.")
                                      .arg(c.refusedStatus)});
        }
    }
    qunsetenv("FOLVANE_SETTING_REPLYSIZELIMIT");
}

TEST_F(AlbumSync, ChangedSpreadStaysDueAfterAFailedUpload)
{
    server.setReply("/crm_scripts/galvo/galvoupdatespreadimage.php", Reply::text("nothing"));
    // Asked, Galvo says it holds the spread: its "1" accepts no picture.
    server.setReply("/crm_scripts/galvo/galvoupdatespreaddata.php", Reply::text("1"));
    auto album = linkedAlbum({5});
    album->Spreads[0]->needsSynch = true;
    album->needsGalvoSynch = true;
    album->SmartGalvoSynch();
    ASSERT_TRUE(walkEnds(*album));
    EXPECT_TRUE(album->Spreads[0]->needsSynch);
    EXPECT_TRUE(album->needsGalvoSynch) << "kept: the walk had a failure";
    EXPECT_FALSE(saved);
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Galvo did not take spread 1 of the album 'Smith Wedding' (it answered "
                                                "\"nothing\"). It is sent again at the next save."});
}

TEST_F(AlbumSync, CompleteWalkClearsTheForcedUpload)
{
    server.setReply("/crm_scripts/galvo/galvoupdatespreadimage.php", Reply::text("SpreadNumber=9"));
    auto album = linkedAlbum({9, 9});
    album->needsGalvoSynch = true; // every spread goes up with pictures
    album->SmartGalvoSynch();
    ASSERT_TRUE(walkEnds(*album));
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_EQ(server.requests()[1].path, "/crm_scripts/galvo/galvoupdatespreadimage.php");
    EXPECT_FALSE(album->needsGalvoSynch);
}

TEST_F(AlbumSync, AlbumWithoutSpreadsEndsAtOnceWithoutRequests)
{
    auto album = linkedAlbum({});
    album->wasReordered = true;
    album->needsGalvoSynch = true;
    album->SmartGalvoSynch();
    EXPECT_EQ(album->SpreadSynchIndex, -1);
    EXPECT_FALSE(album->wasReordered);
    EXPECT_FALSE(album->needsGalvoSynch);
    drainEvents();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AlbumSync, SpreadsRemovedDuringARequestEndTheWalk)
{
    std::atomic<bool> arrived{false};
    std::atomic<bool> release{false};
    struct ReleaseAtEnd {
        std::atomic<bool>& flag;
        ~ReleaseAtEnd() { flag = true; }
    } releaseAtEnd{release};
    server.setHandler("/crm_scripts/galvo/galvoupdatespreadimage.php", [&](const FakeHttpServer::Request&) {
        arrived = true;
        while (!release)
            QThread::msleep(5);
        return FakeHttpServer::Reply::text("SpreadNumber=3");
    });
    auto album = linkedAlbum({1, 2, -1});
    album->SmartGalvoSynch(); // the first two need nothing; the third goes up
    ASSERT_TRUE(waitUntil([&] { return arrived.load(); }));
    album->Spreads.removeLast();
    release = true;
    ASSERT_TRUE(walkEnds(*album));
    drainEvents();
    EXPECT_FALSE(saved);
    EXPECT_EQ(server.requestCount(), 1) << "no clean-up after a walk that stopped";
}

TEST_F(AlbumSync, NoSyncWithoutLinkOrSignIn)
{
    auto unlinked = linkedAlbum({1});
    unlinked->GalvoAlbID = -1;
    unlinked->SmartGalvoSynch();
    EXPECT_EQ(unlinked->SpreadSynchIndex, -1);

    GalvoAccount::instance().signOut();
    auto album = linkedAlbum({1});
    album->SmartGalvoSynch(); // online: quietly not synced
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(album->needsGalvoSynch);

    online = false;
    album->SmartGalvoSynch();
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral(
        "Folvane doesn't appear to be connected to the internet so the album was NOT synced to Galvo.")});
    EXPECT_TRUE(album->needsGalvoSynch);
    EXPECT_FALSE(saved);
    drainEvents();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AlbumSync, ANewWalkIsNotAdvancedByTheRepliesOfTheOldOne)
{
    server.setReply("/crm_scripts/galvo/galvoupdatespreadimage.php", Reply::text("SpreadNumber=1"));
    auto album = linkedAlbum({-1, 5});
    album->SmartGalvoSynch(); // request for spread 1 is out
    album->SmartGalvoSynch(); // a second save starts over
    ASSERT_TRUE(walkEnds(*album));
    ASSERT_TRUE(server.waitForRequests(3));
    drainEvents();
    // Two uploads of the first spread (one per walk), one clean-up from the
    // second walk only.
    const auto requests = server.requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const auto& r) { return r.path.endsWith("galvodeletespread.php"); }),
              1);
    EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), 1);
}

TEST_F(AlbumSync, ClosingTheAlbumDuringAWalkIsSafe)
{
    server.setReply("/crm_scripts/galvo/galvoupdatespreadimage.php", Reply::text("SpreadNumber=1"));
    auto album = linkedAlbum({-1, -1});
    album->SmartGalvoSynch();
    album.reset();
    ASSERT_TRUE(server.waitForRequests(1));
    drainEvents(40);
    EXPECT_EQ(server.requestCount(), 1);
}

} // namespace

namespace {

TEST_F(AlbumSync, AReplyNeverLandsOnAnotherSpread)
{
    std::atomic<bool> arrived{false};
    std::atomic<bool> release{false};
    struct ReleaseAtEnd {
        std::atomic<bool>& flag;
        ~ReleaseAtEnd() { flag = true; }
    } releaseAtEnd{release};
    server.setHandler("/crm_scripts/galvo/galvoupdatespreadimage.php", [&](const FakeHttpServer::Request&) {
        arrived = true;
        while (!release)
            QThread::msleep(5);
        return FakeHttpServer::Reply::text("SpreadNumber=57");
    });
    server.setReply("/crm_scripts/galvo/galvoupdatespreaddata.php", Reply::text("1"));
    auto album = linkedAlbum({-1, 10});
    album->SmartGalvoSynch(); // the new first spread goes up
    ASSERT_TRUE(waitUntil([&] { return arrived.load(); }));
    // The photographer deletes it meanwhile; the strip marks the reorder.
    album->Spreads.removeFirst();
    album->Spreads[0]->Order = 0;
    album->wasReordered = true;
    release = true;
    ASSERT_TRUE(walkEnds(*album));
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), 10) << "the deleted spread's number went nowhere";
    const auto requests = server.requests();
    EXPECT_EQ(requests[1].path, "/crm_scripts/galvo/galvoupdatespreaddata.php");
    EXPECT_EQ(requests[1].field("spreadnumber"), "10");
    EXPECT_EQ(requests[1].field("displayorder"), "1");
    EXPECT_EQ(requests[2].field("spreadnumber"), "10") << "the clean-up drops the deleted spread";
}

TEST_F(AlbumSync, ALostConnectionEndsTheWalkWithOneMessage)
{
    server.setReply("/crm_scripts/galvo/galvoupdatespreadimage.php", Reply::drop());
    auto album = linkedAlbum({-1, -1, -1});
    album->wasReordered = true;
    album->SmartGalvoSynch();
    ASSERT_TRUE(walkEnds(*album));
    drainEvents();
    EXPECT_EQ(server.requestCount(), 1) << "the remaining spreads are left for the next save";
    EXPECT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(answers.askedTexts().value(0).contains("the server closed the connection without answering"));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(album->wasReordered) << "a walk that stops early leaves it";
}

// A reply held back until the test lets it go (at the latest when the held
// reply goes out of scope); the server's thread keeps the state it waits on.
class HeldReply {
public:
    HeldReply(FakeHttpServer& server, const QByteArray& path, const QByteArray& body)
    {
        auto state = m_state;
        server.setHandler(path, [state, body](const FakeHttpServer::Request&) {
            state->arrived = true;
            while (!state->released)
                QThread::msleep(5);
            return FakeHttpServer::Reply::text(body);
        });
    }
    ~HeldReply() { release(); }
    bool arrived() const { return m_state->arrived; }
    void release() { m_state->released = true; }

private:
    struct State {
        std::atomic<bool> arrived{false};
        std::atomic<bool> released{false};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

TEST_F(AlbumSync, AnEditDuringItsRequestKeepsTheSpreadDue)
{
    HeldReply held(server, "/crm_scripts/galvo/galvoupdatespreadimage.php", "SpreadNumber=8");
    auto album = linkedAlbum({8, 9});
    for (const auto& spread : album->Spreads)
        ModuleUndoRedo::AddState(spread.get(), QStringLiteral("Move"));
    album->SmartGalvoSynch();
    ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
    ModuleUndoRedo::AddState(album->Spreads[0].get(), QStringLiteral("Move")); // edited while its request is out
    held.release();
    ASSERT_TRUE(walkEnds(*album));
    EXPECT_TRUE(album->Spreads[0]->needsSynch) << "the accepted picture predates the edit";
    EXPECT_FALSE(album->Spreads[1]->needsSynch);
    EXPECT_TRUE(album->needsVQPuploaded);
}

// While the first spread's picture is out, the folder the pictures are
// written into is removed (a cleaner of the temporary folder): it is made
// again and every spread goes up. Where it cannot be made again, or the
// next spread's picture cannot be made, the walk stops and says so once,
// with the cause, what went up and what was not sent.
TEST_F(AlbumSync, AStepThatFailsMidWalkIsMadeGoodOrToldOnceWithWhatWentUp)
{
    const QByteArray image = "/crm_scripts/galvo/galvoupdatespreadimage.php";
    enum class Then { FolderGone, NoFolderCanBeMade, NoPictureCanBeMade };
    struct Row {
        const char* what;
        Then then;
        QString cause; // the word's cause; empty: every spread goes up, nothing is said
    };
    const Row rows[] = {
        {"the folder removed", Then::FolderGone, {}},
        {"the temporary folder removed too", Then::NoFolderCanBeMade,
         "the temporary folder for proofing pictures could not be made ("},
        {"no picture of the next spread can be made", Then::NoPictureCanBeMade,
         "no picture of spread 2 could be made to upload."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        server.clearRequests();
        answers.clear();
        saved = false;
        QTemporaryDir temp;
        const QByteArray tempBefore = qgetenv("TMPDIR");
        const auto putBack = qScopeGuard([&] { qputenv("TMPDIR", tempBefore); });
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const QString folder = SpreadUploadPictures::folder();
        HeldReply held(server, image, "SpreadNumber=8");
        auto album = linkedAlbum({-1, -1, -1});
        album->SmartGalvoSynch();
        ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
        switch (row.then) {
        case Then::FolderGone:
            ASSERT_TRUE(QDir(folder).removeRecursively());
            break;
        case Then::NoFolderCanBeMade:
            ASSERT_TRUE(QDir(temp.path()).removeRecursively());
            break;
        case Then::NoPictureCanBeMade:
            album->setWidth(0); // a spread of no size has no picture
            break;
        }
        held.release();
        ASSERT_TRUE(walkEnds(*album));
        drainEvents();
        int pictures = 0;
        for (const auto& request : server.requests())
            pictures += request.path == image ? 1 : 0;
        if (row.cause.isEmpty()) {
            EXPECT_EQ(pictures, 3) << "every spread goes up";
            EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join("\n").toStdString();
            EXPECT_TRUE(saved);
            EXPECT_NE(SpreadUploadPictures::folder(), folder) << "made anew under a name of its own";
            continue;
        }
        EXPECT_EQ(pictures, 1);
        ASSERT_EQ(answers.askedTexts().size(), 1) << answers.askedTexts().join("\n").toStdString();
        const QString word = answers.askedTexts()[0];
        EXPECT_TRUE(word.startsWith("The album 'Smith Wedding' was NOT fully synced to Galvo: " + row.cause))
            << word.toStdString();
        EXPECT_TRUE(word.endsWith(". Spread 1 went up; spread 2 and spread 3 were not sent. The spreads not synced "
                                  "yet are sent at the next save."))
            << word.toStdString();
        EXPECT_FALSE(saved);
        EXPECT_TRUE(album->Spreads[1]->needsSynch || album->Spreads[1]->GalvoSpreadNumber() < 1)
            << "what was not sent stays due";
    }
}

// Signed out (or signed in to another account) while the walk runs: the
// walk stops at its next step, so nothing goes out under an account that is
// no longer the one signed in, and what is still due goes at the next save.
TEST_F(AlbumSync, ASignOutDuringTheWalkStopsIt)
{
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "signed in to another account" : "signed out");
        server.clearRequests();
        HeldReply held(server, "/crm_scripts/galvo/galvoupdatespreadimage.php", "SpreadNumber=8");
        auto album = linkedAlbum({8, 9, 10});
        album->needsGalvoSynch = true; // every spread goes up
        GalvoAccount::instance().GalvoAdminId = 7;
        GalvoAccount::instance().galvoAuthed = true;
        album->SmartGalvoSynch();
        ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
        GalvoAccount::instance().signOut();
        if (another) {
            GalvoAccount::instance().GalvoAdminId = 8;
            GalvoAccount::instance().galvoAuthed = true;
        }
        held.release();
        ASSERT_TRUE(walkEnds(*album));
        drainEvents();
        EXPECT_EQ(paths(server.requests()), QList<QByteArray>{"/crm_scripts/galvo/galvoupdatespreadimage.php"});
        EXPECT_TRUE(album->Spreads[1]->GalvoSpreadNumber() == 9 && album->needsGalvoSynch)
            << "the spreads not sent stay due";
        EXPECT_FALSE(saved);
    }
}

} // namespace

// The sync at a save against the proofing service: a spread's answer lost
// after Galvo took it is told once, and the next save leaves each spread on
// Galvo once; an album removed on Galvo is told and unlinked, never left
// linked to an id Galvo no longer has.
TEST_F(AlbumSync, ASaveWhoseAnswersAreLostOrRefusedSaysWhatIsKnown)
{
    FakeProofingServer proofing;
    proofing.pointProgramHere();
    const qint64 anna = proofing.addAccount("anna@studio.test", "secret");
    const qint64 albumId = proofing.addAlbum(anna, "Smith Wedding");
    GalvoAccount::instance().GalvoAdminId = anna;
    auto album = linkedAlbum({-1, -1});
    album->GalvoAlbID = albumId;
    Preferences prefs;
    Preferences* const savedPrefs = appContext().prefs;
    appContext().currentProject = [&] { return album.get(); };
    // Whatever ends the test, the context and the settings go back.
    const auto restore = qScopeGuard([&] {
        appContext().prefs = savedPrefs;
        appContext().currentProject = {};
        for (const QString& line : proofing.settingsLines())
            qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
    });

    proofing.setFaultFrom("galvoupdatespreadimage.php", 2, FakeProofingServer::Fault::Cut);
    album->SmartGalvoSynch();
    ASSERT_TRUE(walkEnds(*album));
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo did not say whether it took spread 2: the connection broke off before the whole reply "
                          "came. The spreads not synced yet are sent at the next save."});
    EXPECT_EQ(proofing.spreads(albumId).size(), 2) << "Galvo took it";
    EXPECT_EQ(album->Spreads[1]->GalvoSpreadNumber(), -1);

    // The next save sends spread 2 again; its clean-up drops the copy.
    proofing.setFault("galvoupdatespreadimage.php", FakeProofingServer::Fault::None);
    answers.clear();
    album->SmartGalvoSynch();
    ASSERT_TRUE(walkEnds(*album));
    ASSERT_TRUE(waitUntil([&] {
        const auto held = proofing.spreads(albumId);
        return held.size() == 2 && held[0].number == album->Spreads[0]->GalvoSpreadNumber()
               && held[1].number == album->Spreads[1]->GalvoSpreadNumber();
    }));
    EXPECT_TRUE(answers.asked().isEmpty());

    // Removed on Galvo: every spread is refused, and that is why.
    HttpCURLSMBS remove;
    remove.SetFormData(GalvoRequests::deleteAlbum(anna, albumId, FakeProofingServer::kDeleteValue).form);
    ASSERT_EQ(remove.postSync(GalvoRequests::serverUrl("/crm_scripts/galvo/galvoDelAlb.php"), 10), "completed");
    // What Galvo holds is asked with the stored sign-in.
    appContext().prefs = &prefs;
    prefs.setValue("galvoAdminEmail", "anna@studio.test");
    prefs.setValue("galvoAdminPassword",
                   Globals::PWencryption("secret", "encrypt",
                                         SettingsSource::instance().value("passwordCipherKey").toUtf8()));
    album->needsGalvoSynch = true;
    album->SmartGalvoSynch();
    ASSERT_TRUE(walkEnds(*album));
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo no longer holds the album 'Smith Wedding' this album was linked to: it was removed "
                          "there. This album is no longer linked to it, and Upload in the proofing window puts it on "
                          "Galvo anew."});
    EXPECT_EQ(album->GalvoAlbID, -1);
}

// A spread whose number Galvo no longer holds (another album file linked to
// the album dropped it) goes up at the save as a new spread and keeps its
// new number, whether it was edited or only moved; one Galvo holds is never
// sent as new, and a refusal is told once at the walk's end.
TEST_F(AlbumSync, ASaveSendsASpreadGalvoNoLongerHoldsAsNewAndOneItHoldsNeverTwice)
{
    FakeProofingServer proofing;
    proofing.pointProgramHere();
    const qint64 anna = proofing.addAccount("anna@studio.test", "secret");
    GalvoAccount::instance().GalvoAdminId = anna;
    const auto restore = qScopeGuard([&] {
        appContext().currentProject = {};
        for (const QString& line : proofing.settingsLines())
            qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
    });
    const QString refused = "Galvo did not take spread 1 of the album 'Smith Wedding' (it answered \"nothing\"). It "
                            "is sent again at the next save.";
    enum class First { Kept, New, Forgotten }; // the first spread's number afterwards
    struct Case {
        const char* name;
        bool dropped;          // Galvo no longer holds the first spread
        bool moved;            // the first spread unchanged, the spreads reordered
        const char* pictures;  // a fixed answer to every picture; null: Galvo's own
        const char* places;    // the same for every place
        QString told;
        First first;
    };
    const Case cases[] = {
        {"edited, dropped on Galvo", true, false, nullptr, nullptr, {}, First::New},
        {"only moved, dropped on Galvo", true, true, nullptr, nullptr, {}, First::New},
        {"held, its picture refused", false, false, "nothing", nullptr, refused, First::Kept},
        {"not held, refused as new too", false, false, "nothing", "nothing", refused, First::Forgotten},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        answers.clear();
        const qint64 albumId = proofing.addAlbum(anna, "Smith Wedding");
        auto album = linkedAlbum({proofing.addSpread(albumId, 1), proofing.addSpread(albumId, 2)});
        album->GalvoAlbID = albumId;
        appContext().currentProject = [&] { return album.get(); };
        const qint64 firstNumber = album->Spreads[0]->GalvoSpreadNumber();
        const qint64 secondNumber = album->Spreads[1]->GalvoSpreadNumber();
        if (k.dropped) {
            HttpCURLSMBS cleanUp;
            cleanUp.SetFormData(GalvoRequests::deleteSpreads(albumId, QString::number(secondNumber), anna).form);
            cleanUp.postSync(GalvoRequests::serverUrl("/crm_scripts/galvo/galvodeletespread.php"), 10);
            ASSERT_EQ(proofing.spreads(albumId).size(), 1);
        }
        if (k.moved)
            album->wasReordered = true;
        else
            album->Spreads[0]->needsSynch = true;
        proofing.setReplyText("galvoupdatespreadimage.php", k.pictures ? QByteArray(k.pictures) : QByteArray());
        proofing.setReplyText("galvoupdatespreaddata.php", k.places ? QByteArray(k.places) : QByteArray());
        const int before = proofing.spreads(albumId).size();

        album->SmartGalvoSynch();
        ASSERT_TRUE(walkEnds(*album));
        if (k.told.isEmpty()) {
            drainEvents();
            EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join("|").toStdString();
        } else {
            ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
            EXPECT_EQ(answers.askedTexts(), QStringList{k.told});
        }
        QList<qint64> held;
        const auto heldNow = [&] {
            held.clear();
            for (const FakeProofingServer::Spread& s : proofing.spreads(albumId))
                held << s.number;
            std::sort(held.begin(), held.end());
            return held;
        };
        switch (k.first) {
        case First::New: {
            EXPECT_GT(album->Spreads[0]->GalvoSpreadNumber(), secondNumber);
            EXPECT_FALSE(album->Spreads[0]->needsSynch);
            const QList<qint64> numbers{secondNumber, album->Spreads[0]->GalvoSpreadNumber()};
            EXPECT_TRUE(waitUntil([&] { return heldNow() == numbers; })) << "each spread once";
            break;
        }
        case First::Kept:
            EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), firstNumber);
            EXPECT_TRUE(album->Spreads[0]->needsSynch) << "its picture is still due";
            EXPECT_EQ(int(heldNow().size()), before) << "nothing sent as new";
            break;
        case First::Forgotten:
            EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), -1) << "sent as new at the next save";
            EXPECT_EQ(int(heldNow().size()), before);
            break;
        }
        EXPECT_EQ(saved, k.told.isEmpty());
    }
    proofing.setReplyText("galvoupdatespreadimage.php", QByteArray());
    proofing.setReplyText("galvoupdatespreaddata.php", QByteArray());
}
