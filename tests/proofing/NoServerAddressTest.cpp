// With no server address set, every proofing path that would reach the
// server sends nothing and tells the photographer once that the address is
// missing and where it is set; with an address the same paths go out as
// before. The online test answers "offline" when no address is set, so the
// paths run as the program runs them then.
#include "ProofingTestSupport.h"

#include "app/ServerAddress.h"
#include "net/HttpCURLSMBS.h"
#include "prefs/Preferences.h"
#include "proofing/ProofingForm.h"

#include <functional>

namespace {

class NoServerAddress;

struct PathCase {
    const char* name;
    const char* script;       // what the server answers, by path
    QByteArray reply;
    // Runs the path and waits until it has ended.
    std::function<void(NoServerAddress&)> run;
    // What the photographer is told without an address.
    QString toldWithout;
};

class NoServerAddress : public ProofingTest {
public:
    void SetUp() override
    {
        ProofingTest::SetUp();
        m_savedPrefs = appContext().prefs;
        appContext().prefs = &prefs;
        prefs.setValue(QStringLiteral("galvoAdminEmail"), QStringLiteral("anna@studio.test"));
        appContext().currentProject = [this] { return album.get(); };
    }
    void TearDown() override
    {
        appContext().currentProject = {};
        appContext().prefs = m_savedPrefs;
        ProofingTest::TearDown();
    }
    void withoutAddress()
    {
        qputenv("FOLVANE_SETTING_SERVERADDRESS", "");
        online = false; // what the online test answers then
    }

    static bool walkEndsFor(const FolvaneProject& a) { return walkEnds(a); }

    Preferences prefs;
    std::unique_ptr<FolvaneProject> album = linkedAlbum({5, 6});
    Preferences* m_savedPrefs = nullptr;
};

const QString kMissing = QStringLiteral("No server address is set: \"serverAddress\" in settings.conf.");

QList<PathCase> paths()
{
    return {
        {"AlbumOpen", "/crm_scripts/galvo/galvogetall.php", "{\"status\":\"album found\",\"adminid\":\"7\"}",
         [](NoServerAddress&) {
             ProofingForm::albumLoaded();
             ASSERT_TRUE(waitUntil([] { return !GalvoAccount::instance().requestOut(); }));
             drainEvents();
         },
         QStringLiteral("Folvane could not fetch this album's proofing data from Galvo: no server address is set "
                        "(\"serverAddress\" in settings.conf). The client's comments and approval shown may be out "
                        "of date.")},
        {"SpreadSentForProofing", "/crm_scripts/galvo/galvoupdatespreadimage.php", "SpreadNumber=57",
         [](NoServerAddress& t) {
             Spread& spread = *t.album->Spreads[1];
             spread.needsSynch = true;
             spread.SynchToGalvo();
             ASSERT_TRUE(waitUntil([&] { return spread.spreadsocket && spread.spreadsocket->runningRequests() == 0; }));
             drainEvents();
         },
         kMissing + QStringLiteral(" The album is synced again at the next save.")},
        {"SyncAfterASave", "/crm_scripts/galvo/galvoupdatespreadimage.php", "SpreadNumber=57",
         [](NoServerAddress& t) {
             t.album->Spreads[0]->needsSynch = true;
             t.album->SmartGalvoSynch();
             ASSERT_TRUE(NoServerAddress::walkEndsFor(*t.album));
             drainEvents();
         },
         kMissing + QStringLiteral(" The spreads not synced yet are sent at the next save.")},
        {"SyncAfterASaveSignedOut", "/crm_scripts/galvo/galvogetall.php", "{\"status\":\"blank album\"}",
         [](NoServerAddress& t) {
             GalvoAccount::instance().GalvoAdminId = -1;
             t.album->SmartGalvoSynch();
             ASSERT_TRUE(waitUntil([] { return !GalvoAccount::instance().requestOut(); }));
             drainEvents();
         },
         QStringLiteral("The album was NOT synced to Galvo. ") + kMissing},
        {"SignInCheck", "/crm_scripts/galvo/galvogetall.php", "{\"status\":\"blank album\",\"adminid\":\"7\"}",
         [](NoServerAddress&) {
             GalvoAccount& account = GalvoAccount::instance();
             account.GalvoAdminId = -1;
             account.AuthenticateGalvo(QString(), true);
             ASSERT_TRUE(waitUntil([&] { return !account.requestOut(); }));
             drainEvents();
         },
         kMissing},
        // The request code every other proofing path shares (approvals,
        // comments, unread counts): nothing goes out, and the record says why.
        {"ApprovalRefresh", "/crm_scripts/galvo/galvogetapproval.php", "approved",
         [](NoServerAddress&) {
             HttpCURLSMBS client;
             HttpReply record;
             bool done = false;
             QObject::connect(&client, &HttpCURLSMBS::Replied, [&](const HttpReply& r) {
                 record = r;
                 done = true;
             });
             GalvoRequests::post(client, GalvoRequests::approval(1));
             ASSERT_TRUE(waitUntil([&] { return done; }));
             if (!ServerAddress::isSet()) {
                 EXPECT_TRUE(record.noServerAddress());
                 EXPECT_EQ(record.problem(), ServerAddress::missingCause());
             } else {
                 EXPECT_TRUE(record.ok());
             }
         },
         QString()},
    };
}

TEST_F(NoServerAddress, EachPathSendsNothingAndNamesTheMissingAddressOnce)
{
    for (const PathCase& path : paths()) {
        SCOPED_TRACE(path.name);
        answers.clear();
        GalvoAccount::instance().signOut();
        GalvoAccount::instance().GalvoAdminId = 7;
        GalvoAccount::instance().galvoAuthed = true;
        withoutAddress();
        const int before = server.requestCount();
        path.run(*this);
        EXPECT_EQ(server.requestCount(), before) << "a request went out without an address";
        EXPECT_EQ(answers.askedTexts(), path.toldWithout.isEmpty() ? QStringList() : QStringList{path.toldWithout});
    }
}

TEST_F(NoServerAddress, WithAnAddressEachPathGoesOutAsBefore)
{
    for (const PathCase& path : paths()) {
        SCOPED_TRACE(path.name);
        answers.clear();
        GalvoAccount::instance().signOut();
        GalvoAccount::instance().GalvoAdminId = 7;
        GalvoAccount::instance().galvoAuthed = true;
        server.setReply(path.script, Reply::text(path.reply));
        const int before = server.requestCount();
        path.run(*this);
        EXPECT_GT(server.requestCount(), before);
        for (const QString& text : answers.askedTexts())
            EXPECT_FALSE(text.contains(QStringLiteral("server address"))) << text.toStdString();
    }
}

} // namespace
