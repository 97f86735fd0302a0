// Work whose answer may be lost: the records are on the disk, apart from the
// settings, and last past a quit and a new start; each knows what it is
// about by what it was made for (an album's identity, a mail's own
// message); and the album an unanswered insert made is told from the
// service's own data of the account's albums, never from a name and a time.
#include "app/AppContext.h"
#include "prefs/Preferences.h"
#include "prefs/UnansweredRecords.h"
#include "proofing/MadeAlbumSearch.h"
#include "proofing/ServiceLookup.h"
#include "proofing/UnansweredWork.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unistd.h>

namespace {

class UnansweredWorkStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = appContext().prefs;
        run = std::make_unique<Preferences>();
        appContext().prefs = run.get();
    }
    void TearDown() override
    {
        UnansweredWork::clear();
        appContext().prefs = m_saved;
    }
    // The program ends and starts again: every store is read from its file.
    void quitAndStart()
    {
        appContext().prefs = nullptr;
        run = std::make_unique<Preferences>();
        appContext().prefs = run.get();
    }
    // The preferences file as an earlier version wrote it.
    void writePreferences(const QList<std::pair<QString, QString>>& values)
    {
        for (const auto& [key, value] : values)
            run->setValue(key, value);
        ASSERT_TRUE(run->save());
    }

    TempHome home;
    std::unique_ptr<Preferences> run;

private:
    Preferences* m_saved = nullptr;
};

QDateTime utc(const char* text)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

const UnansweredWork::Client kai{"Kai F", "kai@client.test"};
const UnansweredWork::Client jo{"Jo G", "ivy@client.test"};

} // namespace

// Written before the work is sent, each record is on the disk when the call
// returns, in its own file and not among the settings; after a new start it
// is found by what it is about: the insert by the album's identity, whatever
// file the album is in now, the mail by its own message, not by whom it was
// for.
TEST_F(UnansweredWorkStore, RecordsAreOnTheDiskBeforeTheWorkGoesAndFoundByWhatTheyAreAbout)
{
    QString problem;
    ASSERT_TRUE(UnansweredWork::albumInsertSending(
        {"7c1e-album", QString(), "Walk Seven A", kai, utc("2024-05-01 10:00:00"), {4, 9}}, &problem));
    ASSERT_TRUE(UnansweredWork::mailSending({" Kai@Client.test ", "Your album", "Dear Kai"}, &problem));
    ASSERT_TRUE(UnansweredWork::resetSending("anna@studio.test", &problem));
    UnansweredWork::resetAnswerLost("anna@studio.test");
    EXPECT_TRUE(QFileInfo(UnansweredRecords::file()).isFile());
    EXPECT_EQ(QFileInfo(UnansweredRecords::file()).absolutePath(), QFileInfo(run->preferencesFile()).absolutePath());
    EXPECT_FALSE(QFile(UnansweredRecords::file()).permissions()
                 & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
        << "private to the user";
    quitAndStart();
    EXPECT_TRUE(run->getValue("GalvoUnansweredWork").toString().isEmpty()) << "no setting";

    const auto insert = UnansweredWork::albumInsert("7c1e-album", "/albums/Renamed.Folvane");
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->albumName, "Walk Seven A");
    EXPECT_EQ(insert->client.name, "Kai F");
    EXPECT_EQ(insert->client.email, "kai@client.test");
    EXPECT_EQ(insert->sentUtc, utc("2024-05-01 10:00:00"));
    EXPECT_EQ(insert->heldBefore, (QList<qint64>{4, 9}));
    EXPECT_FALSE(UnansweredWork::albumInsert("another-album", "/albums/Walk.Folvane"));
    EXPECT_FALSE(UnansweredWork::albumInsert(QString(), QString()));
    EXPECT_TRUE(UnansweredWork::mailMayHaveGone({"kai@client.test", "Your album", "Dear Kai"}));
    EXPECT_FALSE(UnansweredWork::mailMayHaveGone({"kai@client.test", "Your album", "Dear Kai, again"}))
        << "another mail to that client never went";
    EXPECT_FALSE(UnansweredWork::mailMayHaveGone({"kai@client.test", "Another subject", "Dear Kai"}));
    EXPECT_TRUE(UnansweredWork::resetMayHaveBeenMade("ANNA@studio.test"));

    // A sign-in of the account settles its reset; a sign-in of another
    // account settles nothing.
    UnansweredWork::signedIn("bert@studio.test");
    EXPECT_TRUE(UnansweredWork::resetMayHaveBeenMade("anna@studio.test"));
    UnansweredWork::signedIn("anna@studio.test");
    EXPECT_FALSE(UnansweredWork::resetMayHaveBeenMade("anna@studio.test"));

    UnansweredWork::albumInsertSettled("7c1e-album", QString());
    UnansweredWork::mailSettled({"kai@client.test", "Your album", "Dear Kai"});
    quitAndStart();
    EXPECT_FALSE(UnansweredWork::albumInsert("7c1e-album", QString()));
    EXPECT_FALSE(UnansweredWork::mailMayHaveGone({"kai@client.test", "Your album", "Dear Kai"}));
}

// The album an insert's answer named stays in its record, after a new start
// too, until a save of that album's file has written the link to it.
TEST_F(UnansweredWorkStore, TheAlbumAnAnswerNamedIsKeptUntilItsLinkIsSaved)
{
    QString problem;
    ASSERT_TRUE(UnansweredWork::albumInsertSending(
        {"7c1e", QString(), "Walk Seven A", kai, utc("2024-05-01 10:00:00"), {4}, true, 0, "/albums/Walk.Folvane"},
        &problem));
    ASSERT_TRUE(UnansweredWork::albumInsertMade("7c1e", kai.email, 41, &problem)) << problem.toStdString();
    EXPECT_FALSE(UnansweredWork::albumInsertMade("7c1e", jo.email, 42)) << "no insert for that client";
    quitAndStart();
    const auto insert = UnansweredWork::albumInsert("7c1e", QString(), kai.email);
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->made, 41);
    EXPECT_EQ(insert->sentFrom, "/albums/Walk.Folvane");
    EXPECT_TRUE(insert->listedBefore);
    EXPECT_EQ(insert->heldBefore, QList<qint64>{4});

    // A copy of the file made outside Folvane holds the same identity; its
    // own insert for the same client is a record of its own.
    ASSERT_TRUE(UnansweredWork::albumInsertSending(
        {"7c1e", QString(), "Walk Seven A", kai, utc("2024-05-02 10:00:00"), {4, 41}, true, 0, "/albums/Copy.Folvane"},
        &problem));
    EXPECT_EQ(UnansweredWork::albumInserts().size(), 2);
    EXPECT_EQ(UnansweredWork::albumInsert("7c1e", "/albums/Copy.Folvane", kai.email)->made, 0);
    EXPECT_EQ(UnansweredWork::albumInsert("7c1e", "/albums/Walk.Folvane", kai.email)->made, 41);

    UnansweredWork::albumLinkWritten("7c1e", 42);
    UnansweredWork::albumLinkWritten("another album", 41);
    EXPECT_EQ(UnansweredWork::albumInserts().size(), 2) << "no link to that album was written";
    UnansweredWork::albumLinkWritten("7c1e", 41);
    ASSERT_EQ(UnansweredWork::albumInserts().size(), 1);
    EXPECT_EQ(UnansweredWork::albumInserts().first().sentFrom, "/albums/Copy.Folvane");
}

// A reset still on its way in this run is not settled by a sign-in made
// meanwhile: the service may still make it.
TEST_F(UnansweredWorkStore, ASignInWhileTheResetIsOutSettlesNothing)
{
    QString problem;
    ASSERT_TRUE(UnansweredWork::resetSending("anna@studio.test", &problem));
    UnansweredWork::signedIn("anna@studio.test");
    EXPECT_TRUE(UnansweredWork::resetMayHaveBeenMade("anna@studio.test"));
    UnansweredWork::resetAnswerLost("anna@studio.test");
    UnansweredWork::signedIn("anna@studio.test");
    EXPECT_FALSE(UnansweredWork::resetMayHaveBeenMade("anna@studio.test"));
}

// A record that cannot be written says why, and nothing may go.
TEST_F(UnansweredWorkStore, ARecordThatCannotBeWrittenIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(UnansweredRecords::file())); // a folder where the file goes
    QString problem;
    EXPECT_FALSE(UnansweredWork::mailSending({"kai@client.test", "Your album", "Dear Kai"}, &problem));
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(UnansweredWork::mailMayHaveGone({"kai@client.test", "Your album", "Dear Kai"}));
    QDir(UnansweredRecords::file()).removeRecursively();
}

// Records the program cannot trust or read (another user's file holding a
// real-looking record, a file that is no JSON object or is empty) are never
// used: the file goes aside, kept, the photographer is told once what that
// means, and new work is recorded in a new file. What a killed write left beside the
// records goes at the next start.
TEST_F(UnansweredWorkStore, RecordsNotToBeReadAreSetAsideAndTold)
{
    const QString path = UnansweredRecords::file();
    const QString aside = QFileInfo(path).absolutePath() + "/unanswered-work-unreadable.json";
    const struct {
        const char* name;
        std::function<void()> spoil;
        QString problem;
    } cases[] = {
        {"another user's",
         [&] { ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, gid_t(-1)), 0); },
         "it belongs to another user"},
        {"no JSON object",
         [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("[1, 2]");
         },
         "it holds no JSON object"},
        // As a backup restored from a copy cut short may leave it.
        {"empty",
         [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         "it is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name) == "another user's" && ::geteuid() != 0)
            continue; // giving a file to another user takes the superuser
        QFile::remove(aside);
        QString problem;
        ASSERT_TRUE(UnansweredWork::albumInsertSending(
            {"7c1e-album", QString(), "Walk Seven A", kai, utc("2024-05-01 10:00:00"), {4}}, &problem));
        c.spoil();
        const QByteArray spoilt = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        ScriptedAnswers answers;
        EXPECT_FALSE(UnansweredWork::albumInsert("7c1e-album", QString())) << "nothing of it is used";
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Folvane could not read its record of the work it sent to Galvo, a gallery or support "
                              "whose answer has not come, " + path + " (" + c.problem + "). It was kept as " + aside
                              + ", and Folvane starts a new record. The work it recorded is no longer known: an "
                                "album, a spread or a mail sent then may have arrived, and an Upload or a Send may "
                                "make it again without asking."});
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), spoilt);
        ASSERT_TRUE(UnansweredWork::mailSending({"kai@client.test", "Your album", "Dear Kai"}, &problem)) << problem.toStdString();
        EXPECT_TRUE(UnansweredWork::mailMayHaveGone({"kai@client.test", "Your album", "Dear Kai"}));
        EXPECT_EQ(answers.askedTexts().size(), 1) << "told once";
        UnansweredWork::clear();
    }

    const QString left = QFileInfo(path).absolutePath() + "/.unanswered-work.json.folvane-save-Zq81xY";
    QFile leftFile(left);
    ASSERT_TRUE(leftFile.open(QIODevice::WriteOnly));
    ASSERT_TRUE(leftFile.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    leftFile.close();
    UnansweredRecords::takeOver(*run, UnansweredRecords::preferenceKeys());
    EXPECT_FALSE(QFileInfo::exists(left));
}

// The records an earlier version kept among the settings move to their own
// file once, and leave the settings only once that file is written; Restore
// Defaults, which deletes the preferences file, then keeps them. Its album
// inserts knew their album by its project file and its mails by their
// recipient: they are matched so until they settle.
TEST_F(UnansweredWorkStore, RecordsKeptAmongTheSettingsMoveToTheirOwnFileAndOutliveRestoreDefaults)
{
    const QString galvo = R"({"albumInserts":[{"projectFile":"/albums/Walk.Folvane","albumName":"Walk Seven A",)"
                          R"("sentUTC":"2024-05-01 10:00:00","heldBefore":[4]}],"mails":["kai@client.test"],)"
                          R"("resets":["anna@studio.test"]})";
    writePreferences({{"safeGuidesUnits", "inches"}, {"GalvoUnansweredWork", galvo}, {"SupportMailUnanswered", "1"}});

    // The file cannot be written yet: the settings keep the records.
    ASSERT_TRUE(QDir().mkpath(UnansweredRecords::file()));
    quitAndStart();
    UnansweredRecords::takeOver(*run, UnansweredRecords::preferenceKeys());
    quitAndStart();
    EXPECT_EQ(run->getValue("GalvoUnansweredWork").toString(), galvo) << "kept until the new file is written";
    EXPECT_EQ(run->getValue("SupportMailUnanswered").toString(), "1");
    QDir(UnansweredRecords::file()).removeRecursively();

    UnansweredRecords::takeOver(*run, UnansweredRecords::preferenceKeys());
    quitAndStart();
    EXPECT_TRUE(run->getValue("GalvoUnansweredWork").toString().isEmpty());
    EXPECT_TRUE(run->getValue("SupportMailUnanswered").toString().isEmpty());
    EXPECT_EQ(run->getValue("safeGuidesUnits").toString(), "inches") << "the settings stay";

    run->restoreDefaults();
    EXPECT_FALSE(QFileInfo::exists(run->preferencesFile()));
    quitAndStart();
    const auto insert = UnansweredWork::albumInsert("new-identity", "/albums/Walk.Folvane");
    ASSERT_TRUE(insert) << "an earlier version's record, by its file";
    EXPECT_EQ(insert->albumName, "Walk Seven A");
    // It does not say whom it was for: no album of Galvo's is proved its own.
    UnansweredWork::AlbumInsert listedThen = *insert;
    listedThen.listedBefore = true;
    const MadeAlbumSearch::Finding finding = MadeAlbumSearch::find(
        listedThen,
        QList<ServiceLookup::ListedAlbum>{{12, "Walk Seven A", utc("2024-05-01 10:00:03"), kai.name, kai.email, 0}},
        {"Walk Seven A", kai});
    EXPECT_EQ(finding.kind, MadeAlbumSearch::Finding::Kind::CannotTell);
    EXPECT_EQ(finding.why,
              "it holds an album of that name made since, and which client that upload was for is not known");
    // Once the album has its identity, the record is the album's.
    UnansweredWork::albumInsertAdopted("new-identity", "/albums/Walk.Folvane");
    EXPECT_TRUE(UnansweredWork::albumInsert("new-identity", "/albums/Moved.Folvane"));
    EXPECT_FALSE(UnansweredWork::albumInsert(QString(), "/albums/Walk.Folvane"));
    EXPECT_TRUE(UnansweredWork::mailMayHaveGone({"kai@client.test", "Any subject", "Any body"}));
    EXPECT_TRUE(UnansweredWork::resetMayHaveBeenMade("anna@studio.test"));

    // An answer settles the earlier version's mail record too, and a later
    // take-over brings back nothing already taken.
    UnansweredWork::mailSettled({"kai@client.test", "Any subject", "Any body"});
    EXPECT_FALSE(UnansweredWork::mailMayHaveGone({"kai@client.test", "Any subject", "Any body"}));
    run->setValue("GalvoUnansweredWork", galvo);
    UnansweredRecords::takeOver(*run, UnansweredRecords::preferenceKeys());
    EXPECT_FALSE(UnansweredWork::mailMayHaveGone({"kai@client.test", "Any subject", "Any body"}));
    EXPECT_TRUE(run->getValue("GalvoUnansweredWork").toString().isEmpty());
}

// What Galvo listed before the send and what it lists now decide, never a
// time: the service's clock may be hours off this computer's.
TEST(MadeAlbumSearchTest, OnlyTheServicesOwnDataProvesTheAlbumTheInsertMade)
{
    using Kind = MadeAlbumSearch::Finding::Kind;
    using Listed = ServiceLookup::ListedAlbum;
    const UnansweredWork::AlbumInsert sent{"a", QString(), "Walk Seven A", kai, utc("2024-05-01 10:00:00"), {3}, true};
    const MadeAlbumSearch::Asked same{"Walk Seven A", kai};
    const auto album = [](qint64 id, const char* name, std::optional<QDateTime> made, qint64 spreads = 0,
                          UnansweredWork::Client client = kai) {
        return Listed{id, QString::fromUtf8(name), made, client.name, client.email, spreads};
    };
    const auto at = [](const char* time) { return std::optional<QDateTime>(utc(time)); };
    Listed untold = album(5, "Walk Seven A", at("2024-05-01 10:00:02"));
    untold.spreadCount.reset();
    UnansweredWork::AlbumInsert unlisted = sent;
    unlisted.listedBefore = false;
    const struct {
        const char* name;
        UnansweredWork::AlbumInsert insert;
        std::optional<QList<Listed>> listed;
        QList<qint64> claimed;
        Kind kind;
        qint64 id;
        QString why;
    } cases[] = {
        {"not listed before, empty, for that client", sent, QList<Listed>{album(5, "Walk Seven A", at("2024-05-01 10:00:02"))},
         {}, Kind::Made, 5, ""},
        {"another album removed meanwhile changes nothing", sent,
         QList<Listed>{album(7, "Walk Seven B", at("2024-04-01 09:00:00")), album(8, "Walk Seven A", at("2024-05-01 10:00:01"))},
         {}, Kind::Made, 8, ""},
        {"the service's clock three hours ahead", sent, QList<Listed>{album(5, "Walk Seven A", at("2024-05-01 13:00:02"))},
         {}, Kind::Made, 5, ""},
        {"the service's clock a day behind", sent, QList<Listed>{album(5, "Walk Seven A", at("2024-04-30 10:00:02"))}, {},
         Kind::Made, 5, ""},
        {"no time given", sent, QList<Listed>{album(5, "Walk Seven A", std::nullopt)}, {}, Kind::Made, 5, ""},
        {"another client's album of that name made then as well", sent,
         QList<Listed>{album(5, "Walk Seven A", at("2024-05-01 10:00:02")),
                       album(6, "Walk Seven A", at("2024-05-01 10:00:20"), 3, jo)},
         {}, Kind::Made, 5, ""},
        {"none of that name", sent, QList<Listed>{album(5, "Walk Seven B", at("2024-05-01 10:00:02"))}, {}, Kind::NoneMade,
         0, ""},
        {"the name in another letter case is another album", sent,
         QList<Listed>{album(5, "walk seven a", at("2024-05-01 10:00:02"))}, {}, Kind::NoneMade, 0, ""},
        {"of that name, held before it was sent", sent, QList<Listed>{album(3, "Walk Seven A", at("2024-05-01 09:59:00"))},
         {}, Kind::NoneMade, 0, ""},
        {"of that name, linked to another file here", sent,
         QList<Listed>{album(5, "Walk Seven A", at("2024-05-01 10:00:02"))}, {5}, Kind::NoneMade, 0, ""},
        {"another client's, with spreads (another album file's upload)", sent,
         QList<Listed>{album(44, "Walk Seven A", at("2024-05-01 10:00:30"), 3, jo)}, {}, Kind::Differs, 0,
         "it holds an album of that name made since, but it holds 3 spreads, and it is for Jo G (ivy@client.test), not "
         "for Kai F (kai@client.test)"},
        {"made by hand on the service, for no client", sent,
         QList<Listed>{album(9, "Walk Seven A", at("2024-05-01 10:01:00"), 0, {})}, {}, Kind::Differs, 0,
         "it holds an album of that name made since, but it is for no client, not for Kai F (kai@client.test)"},
        {"that client's, holding a spread", sent, QList<Listed>{album(9, "Walk Seven A", at("2024-05-01 10:00:05"), 1)},
         {}, Kind::Differs, 0, "it holds an album of that name made since, but it holds 1 spread"},
        {"two that differ", sent,
         QList<Listed>{album(9, "Walk Seven A", at("2024-05-01 10:00:05"), 2),
                       album(10, "Walk Seven A", at("2024-05-01 10:00:06"), 0, jo)},
         {}, Kind::Differs, 0,
         "it holds 2 albums of that name made since, and none is as that upload would have made it: one holds 2 "
         "spreads; one is for Jo G (ivy@client.test), not for Kai F (kai@client.test)"},
        {"no listing", sent, std::nullopt, {}, Kind::CannotTell, 0, "its reply does not list the account's albums"},
        {"what was listed before the send not known", unlisted,
         QList<Listed>{album(5, "Walk Seven A", at("2024-05-01 10:00:02"))}, {}, Kind::CannotTell, 0,
         "what it held before that upload was sent is not known"},
        {"no spread count given", sent, QList<Listed>{untold}, {}, Kind::CannotTell, 0,
         "it does not say whose its album of that name made since is, or whether it holds spreads"},
        {"two fit", sent,
         QList<Listed>{album(5, "Walk Seven A", at("2024-05-01 10:00:02")), album(6, "Walk Seven A", at("2024-05-01 10:00:40"))},
         {}, Kind::CannotTell, 0,
         "it holds 2 albums of that name made since for that client and never said which is that one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MadeAlbumSearch::Finding finding = MadeAlbumSearch::find(c.insert, c.listed, same, c.claimed);
        EXPECT_EQ(finding.kind, c.kind);
        EXPECT_EQ(finding.albumId, c.id);
        EXPECT_EQ(finding.why, c.why);
    }
    // Albums only other files' lost uploads may have made tell nothing, and
    // the files those uploads were sent from are named.
    const QList<Listed> two{album(5, "Walk Seven A", at("2024-05-01 10:00:02")),
                            album(6, "Walk Seven A", at("2024-05-01 10:00:40"))};
    const struct {
        const char* name;
        QList<Listed> listed;
        QList<MadeAlbumSearch::LostElsewhere> lost;
        int anothers;
        QString why;
    } elsewhere[] = {
        {"one album, one file", {two[0]}, {{5, "/a/B.Folvane"}}, 1,
         "it holds an album of that name made since that the upload sent from the album file /a/B.Folvane, whose "
         "answer was lost too, may have made"},
        {"one album, two files", {two[0]}, {{5, "/a/B.Folvane"}, {5, "/a/C.Folvane"}}, 1,
         "it holds an album of that name made since that the uploads sent from the album files /a/B.Folvane and "
         "/a/C.Folvane, whose answers were lost too, may have made"},
        {"two albums, one file not told", two, {{5, "/a/B.Folvane"}, {6, ""}}, 2,
         "it holds 2 albums of that name made since that the uploads sent from the album file /a/B.Folvane and from "
         "other album files, whose answers were lost too, may have made"},
        {"one file not told", {two[0]}, {{5, ""}}, 1,
         "it holds an album of that name made since that the upload of another album file, whose answer was lost "
         "too, may have made"},
    };
    for (const auto& e : elsewhere) {
        SCOPED_TRACE(e.name);
        const MadeAlbumSearch::Finding finding = MadeAlbumSearch::find(sent, e.listed, same, {}, e.lost);
        EXPECT_EQ(finding.kind, Kind::CannotTell);
        EXPECT_EQ(finding.anothersOnly, e.anothers);
        EXPECT_EQ(finding.why, e.why);
    }
    // The album it made is adopted only by an upload that asks for its name
    // and its client.
    const QList<Listed> made{album(5, "Walk Seven A", at("2024-05-01 10:00:02"))};
    const struct {
        MadeAlbumSearch::Asked asked;
        QString why;
    } others[] = {
        {{"Walk Seven A", jo}, "it made it for Kai F (kai@client.test), and this upload is for Jo G (ivy@client.test)"},
        {{"Walk Seven A Parents", kai}, "it made it as 'Walk Seven A', and this upload asks for 'Walk Seven A Parents'"},
        {{"Walk Seven A Parents", jo},
         "it made it as 'Walk Seven A' for Kai F (kai@client.test), and this upload asks for 'Walk Seven A Parents' for "
         "Jo G (ivy@client.test)"},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.why.toStdString());
        const MadeAlbumSearch::Finding other = MadeAlbumSearch::find(sent, made, o.asked);
        EXPECT_EQ(other.kind, Kind::MadeForAnotherUpload);
        EXPECT_EQ(other.albumId, 5);
        EXPECT_EQ(other.why, o.why);
    }
}

// The insert's answer named the album it made: what Galvo says of that
// album now decides.
TEST(MadeAlbumSearchTest, AnAlbumTheAnswerNamedIsTakenWhileGalvoHoldsIt)
{
    using Kind = MadeAlbumSearch::Finding::Kind;
    using Album = ServiceLookup::Answer::Album;
    UnansweredWork::AlbumInsert sent{"a", QString(), "Walk Seven A", kai, utc("2024-05-01 10:00:00"), {3}, true};
    sent.made = 41;
    const auto answer = [](bool answered, Album album) {
        ServiceLookup::Answer a;
        a.answered = answered;
        a.album = album;
        a.cause = answered ? QString() : QStringLiteral("the server could not be reached");
        return a;
    };
    const struct {
        const char* name;
        ServiceLookup::Answer answer;
        MadeAlbumSearch::Asked asked;
        Kind kind;
        QString why;
    } cases[] = {
        {"still there", answer(true, Album::Found), {"Walk Seven A", kai}, Kind::Made, ""},
        {"removed on Galvo since", answer(true, Album::NotFound), {"Walk Seven A", kai}, Kind::NoneMade, ""},
        {"asked for another client", answer(true, Album::Found), {"Walk Seven A", jo}, Kind::MadeForAnotherUpload,
         "it made it for Kai F (kai@client.test), and this upload is for Jo G (ivy@client.test)"},
        {"another account's", answer(true, Album::OtherAccount), {"Walk Seven A", kai}, Kind::CannotTell,
         "that album is another Galvo account's than the one signed in"},
        {"not asked", answer(false, Album::Unknown), {"Walk Seven A", kai}, Kind::CannotTell,
         "Folvane could not ask it now: the server could not be reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MadeAlbumSearch::Finding finding = MadeAlbumSearch::findNamed(sent, c.answer, c.asked);
        EXPECT_EQ(finding.kind, c.kind);
        EXPECT_EQ(finding.why, c.why);
        if (c.kind == Kind::Made || c.kind == Kind::MadeForAnotherUpload)
            EXPECT_EQ(finding.albumId, 41);
    }
}

TEST(MadeAlbumSearchTest, TheAccountsReplyListsItsAlbums)
{
    const auto listed = ServiceLookup::listedAlbums(
        R"({"status":"blank album","albumlist":[{"albumid":16,"albumname":"Walk Seven A","createdUTC":"2024-05-01 10:00:02",)"
        R"("clientname":"Kai F","clientemail":"kai@client.test","spreadcount":"3"},)"
        R"({"albumid":"17","albumname":"B","createdUTC":"0000-00-00 00:00:00"},{"albumname":"no id"}]})");
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2);
    EXPECT_EQ(listed->at(0).id, 16);
    EXPECT_EQ(listed->at(0).name, "Walk Seven A");
    ASSERT_TRUE(listed->at(0).madeUtc);
    EXPECT_EQ(*listed->at(0).madeUtc, utc("2024-05-01 10:00:02"));
    EXPECT_EQ(listed->at(0).clientName, "Kai F");
    EXPECT_EQ(listed->at(0).clientEmail, "kai@client.test");
    EXPECT_EQ(listed->at(0).spreadCount, 3) << "a number may come as text";
    EXPECT_EQ(listed->at(1).id, 17) << "a number may come as text";
    EXPECT_FALSE(listed->at(1).madeUtc);
    EXPECT_FALSE(listed->at(1).clientName) << "a service that does not say whose it is";
    EXPECT_FALSE(listed->at(1).spreadCount);
    EXPECT_FALSE(ServiceLookup::listedAlbums(R"({"status":"blank album","albumcount":"3"})"));
}
