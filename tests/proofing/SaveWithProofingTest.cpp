// Saving a linked album: the spread sync starts before the file is written,
// a due revision goes up after a successful write, a new name unlinks, and a
// failed write leaves the album unsaved.
#include "ProofingTestSupport.h"
#include "proofing/ProofingPanel.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class SaveWithProofing : public ProofingTest {
protected:
    void SetUp() override
    {
        ProofingTest::SetUp();
        server.setDefaultReply(Reply::text("1"));
        album = linkedAlbum({3, 4});
        album->vqp = dir.filePath(QStringLiteral("Smith Wedding.Folvane"));
        album->onSaved = [this] { saved = true; };
        ProofingPanel::setSetup([this] { ++panelSetups; });
    }
    void TearDown() override
    {
        ProofingPanel::setSetup({});
        ProofingTest::TearDown();
    }

    QList<QByteArray> requestPaths() const
    {
        QList<QByteArray> list;
        for (const auto& request : server.requests())
            list << request.path;
        return list;
    }
    QByteArray fileBytes() const
    {
        QFile file(album->vqp);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    std::unique_ptr<FolvaneProject> album;
    int panelSetups = 0;
};

TEST_F(SaveWithProofing, SyncsAndUploadsTheDueRevision)
{
    album->needsVQPuploaded = true;
    ASSERT_TRUE(album->save(true, QString()));
    EXPECT_FALSE(album->needsVQPuploaded);
    ASSERT_TRUE(walkEnds(*album));
    ASSERT_TRUE(server.waitForRequests(2));
    drainEvents();
    const auto paths = requestPaths();
    EXPECT_EQ(paths.size(), 2);
    EXPECT_TRUE(paths.contains("/crm_scripts/galvo/galvoaddVQPrevision.php"));
    EXPECT_TRUE(paths.contains("/crm_scripts/galvo/galvodeletespread.php"));
    EXPECT_TRUE(saved);
    EXPECT_EQ(panelSetups, 0) << "the proofing view is not on screen";
}

// What the save's own sync does after the file was written is no change
// the photographer made: an edited spread's picture taken under its
// number, the sync of every spread the file asked for (needsGalvoSynch)
// done. The save question would follow the save for nothing. A spread
// Galvo numbered anew, and an edit made while the walk ran, are what the
// file does not hold: they stay to be saved.
TEST_F(SaveWithProofing, WhatTheSavesOwnSyncLearnsLeavesNothingUnsavedButANewNumber)
{
    const struct {
        const char* what;
        qint64 firstNumber; // the first spread's number in the file
        bool forced;        // every spread is sent (needsGalvoSynch)
        bool editDuringTheWalk;
        bool unsaved;
    } cases[] = {
        {"an edited spread taken under its number", 3, false, false, false},
        {"every spread sent again", 3, true, false, false},
        {"a new spread numbered", -1, false, false, true},
        {"an edit while the walk runs", 3, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        album = linkedAlbum({c.firstNumber, 4});
        album->vqp = dir.filePath(QStringLiteral("Smith Wedding.Folvane"));
        // Each picture taken under its number; a spread without one is 9.
        server.setHandler("/crm_scripts/galvo/galvoupdatespreadimage.php", [](const FakeHttpServer::Request& r) {
            const QByteArray number = r.field("spreadnumber");
            return Reply::text("SpreadNumber=" + (number.toLongLong() < 1 ? QByteArray("9") : number));
        });
        album->Spreads[0]->needsSynch = true;
        album->needsGalvoSynch = c.forced;
        album->markChanged();
        ASSERT_TRUE(album->save(true, QString()));
        ASSERT_FALSE(album->hasUnsavedChanges());
        if (c.editDuringTheWalk)
            album->Spreads[1]->bgColor = Color{0, 0, 255, 0};
        ASSERT_TRUE(walkEnds(*album));
        drainEvents();
        EXPECT_FALSE(album->Spreads[0]->needsSynch);
        EXPECT_FALSE(album->needsGalvoSynch);
        EXPECT_EQ(album->hasUnsavedChanges(), c.unsaved);
    }
}

// A Save As under another name while the save's walk is out: the copy is a
// new album, linked to no Galvo album; nothing more of the walk goes, none
// of it for album -1, and its answers change nothing of the copy.
TEST_F(SaveWithProofing, ASaveAsUnderAnotherNameEndsTheWalkOfTheSaveBefore)
{
    server.setDefaultReply(Reply::text("SpreadNumber=7"));
    for (const auto& spread : album->Spreads)
        spread->needsSynch = true;
    ASSERT_TRUE(album->save(true, QString()));
    ASSERT_TRUE(album->saveAsNewAlbum(dir.filePath(QStringLiteral("Jones Wedding.Folvane")), album->vqp));
    ASSERT_EQ(album->GalvoAlbID, -1);
    ASSERT_TRUE(walkEnds(*album));
    ASSERT_TRUE(server.waitForRequests(1));
    drainEvents();
    EXPECT_EQ(server.requestCount(), 1) << "the walk went on for the copy";
    for (const auto& request : server.requests())
        EXPECT_EQ(text(request, "albumid"), "1");
    EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), 3) << "an answer for album 1 changed the copy";
}

TEST_F(SaveWithProofing, AutosaveNeitherSyncsNorUploads)
{
    album->needsVQPuploaded = true;
    album->Spreads[0]->needsSynch = true;
    album->vqp = dir.filePath(QStringLiteral("Smith Wedding autosave.Folvane"));
    ASSERT_TRUE(album->save(false, QString()));
    EXPECT_EQ(album->GalvoAlbID, 1) << "the autosave copy keeps the link";
    EXPECT_TRUE(album->needsVQPuploaded);
    drainEvents();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(SaveWithProofing, SavingUnderANewNameUnlinksBeforeTheSync)
{
    album->Spreads[0]->needsSynch = true;
    album->vqp = dir.filePath(QStringLiteral("Smith Wedding 2.Folvane"));
    ASSERT_TRUE(album->save(true, QString()));
    EXPECT_EQ(album->GalvoAlbID, -1);
    EXPECT_TRUE(fileBytes().contains("kestrixId=\"-1\""));
    drainEvents();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(SaveWithProofing, OfflineSaveKeepsTheSyncDueInTheFile)
{
    GalvoAccount::instance().signOut();
    online = false;
    ASSERT_TRUE(album->save(true, QString()));
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral(
        "Folvane doesn't appear to be connected to the internet so the album was NOT synced to Galvo.")});
    EXPECT_TRUE(fileBytes().contains("needsGalvoSynch=\"true\""));
}

TEST_F(SaveWithProofing, FailedWriteLeavesTheAlbumUnsavedAndUploadsNothing)
{
    view = QStringLiteral("Kestrix");
    album->needsVQPuploaded = true;
    // A path below a regular file cannot be written, not even by root.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    album->vqp = dir.filePath(QStringLiteral("blocker/Smith Wedding.Folvane"));

    EXPECT_FALSE(album->save(true, QString()));
    EXPECT_FALSE(saved) << "the sync had marked the album saved; the write failed";
    EXPECT_TRUE(album->needsVQPuploaded);
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith(QStringLiteral("Save error: ")));
    EXPECT_EQ(panelSetups, 1) << "the proofing panel shows the document again either way";
    ASSERT_TRUE(walkEnds(*album));
    drainEvents();
    for (const auto& path : requestPaths())
        EXPECT_NE(path, "/crm_scripts/galvo/galvoaddVQPrevision.php");
}

TEST_F(SaveWithProofing, ProofingViewIsRefreshedAfterASave)
{
    view = QStringLiteral("Kestrix");
    ASSERT_TRUE(album->save(false, QString()));
    EXPECT_EQ(panelSetups, 1);
}

} // namespace

namespace {

TEST_F(SaveWithProofing, ASpreadThatCannotBeRenderedStopsTheSyncNotTheSave)
{
    album->Spreads[0]->needsSynch = true;
    album->Spreads[0]->vqp = nullptr; // no album to render it against
    ASSERT_TRUE(album->save(true, QString()));
    EXPECT_EQ(album->SpreadSynchIndex, -1);
    EXPECT_TRUE(fileBytes().contains("<spread"));
    drainEvents();
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace

// Offline by the online test: the message names the cause the test found,
// and a server that answered wrongly is no connection to check.
TEST_F(SaveWithProofing, AnOfflineSaveNamesTheCauseTheOnlineTestFound)
{
    const QString notConnected =
        QStringLiteral("Folvane doesn't appear to be connected to the internet so the album was NOT synced to Galvo.");
    const QString noAccess =
        QStringLiteral("The computer appears to be offline or Folvane doesn't have access to the internet.");
    const struct {
        const char* name;
        OnlineTest::Failure failure;
        QString save;    // the save's message
        QString account; // the account check's message
    } cases[] = {
        {"no cause known", {}, notConnected, noAccess},
        {"no connection", {"the server could not be reached", false}, notConnected + " The server could not be reached.",
         noAccess + " The server could not be reached."},
        {"an error page", {"the server answered with an error (HTTP status 500)", true},
         "The album was NOT synced to Galvo: the server answered with an error (HTTP status 500).",
         "Galvo's server is not answering as it should: the server answered with an error (HTTP status 500)."},
        {"no version text", {"the server's reply could not be read", true},
         "The album was NOT synced to Galvo: the server's reply could not be read.",
         "Galvo's server is not answering as it should: the server's reply could not be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        GalvoAccount::instance().signOut();
        online = false;
        offline = c.failure;
        ASSERT_TRUE(album->save(true, QString()));
        EXPECT_FALSE(GalvoAccount::instance().AuthenticateGalvo(QString(), true));
        EXPECT_EQ(answers.askedTexts(), (QStringList{c.save, c.account}));
        EXPECT_TRUE(fileBytes().contains("needsGalvoSynch=\"true\""));
    }
}

// A sign-in stored, the server there, but the account's reply was lost:
// the save cannot sync, says why once for that cause, and keeps every spread
// due.
TEST_F(SaveWithProofing, ASaveWhoseAccountCouldNotBeFetchedSaysSoOnce)
{
    GalvoAccount::instance().signOut();
    GalvoAccount::instance().lastProblem = QStringLiteral("the connection broke off before the whole reply came");
    ASSERT_TRUE(album->save(true, QString()));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"The album was NOT synced to Galvo: Folvane could not fetch your Galvo account (the "
                          "connection broke off before the whole reply came). Its spreads are sent at the next save "
                          "that can reach it."});
    EXPECT_TRUE(fileBytes().contains("needsGalvoSynch=\"true\""));
    ASSERT_TRUE(album->save(true, QString()));
    EXPECT_EQ(answers.askedTexts().size(), 1) << "the same cause is told once";
    drainEvents();
    EXPECT_EQ(server.requestCount(), 0);
}
