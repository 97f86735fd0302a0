// Work whose answer was lost: what is kept lasts past a quit and a new start
// (the preference store read anew from its file), and the album an
// unanswered insert made is told from the account's albums by name and time.
#include "app/AppContext.h"
#include "prefs/Preferences.h"
#include "proofing/MadeAlbumSearch.h"
#include "proofing/ServiceLookup.h"
#include "proofing/UnansweredWork.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class UnansweredWorkStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = appContext().prefs;
        run = std::make_unique<Preferences>();
        appContext().prefs = run.get();
        UnansweredWork::clear();
    }
    void TearDown() override
    {
        UnansweredWork::clear();
        appContext().prefs = m_saved;
    }
    // The program quits (the run's store goes) and starts again: the store
    // is read from its file.
    void quitAndStart()
    {
        appContext().prefs = nullptr;
        UnansweredWork::clear(); // what the run held in memory alone goes with it
        run = std::make_unique<Preferences>();
        appContext().prefs = run.get();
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

} // namespace

TEST_F(UnansweredWorkStore, WhatWasSentUnansweredIsStillKnownAfterAQuitAndANewStart)
{
    UnansweredWork::albumInsertUnanswered({"/albums/Walk.Folvane", "Walk Seven A", utc("2024-05-01 10:00:00"), {4, 9}});
    UnansweredWork::mailUnanswered(" Carl@Client.test ", "Your album", "Dear Carl");
    UnansweredWork::resetUnanswered("anna@studio.test");
    quitAndStart();

    const auto insert = UnansweredWork::albumInsert("/albums/Walk.Folvane");
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->albumName, "Walk Seven A");
    EXPECT_EQ(insert->sentUtc, utc("2024-05-01 10:00:00"));
    EXPECT_EQ(insert->heldBefore, (QList<qint64>{4, 9}));
    EXPECT_FALSE(UnansweredWork::albumInsert("/albums/Other.Folvane"));
    EXPECT_TRUE(UnansweredWork::mailUnansweredFor("carl@client.test", "Another subject", "Another body"));
    EXPECT_TRUE(UnansweredWork::resetUnansweredFor("ANNA@studio.test"));

    // A second insert of the same album lost too: the album is looked for
    // from the first send on, and only albums both knew before are older.
    UnansweredWork::albumInsertUnanswered({"/albums/Walk.Folvane", "Walk Seven A", utc("2024-05-01 11:00:00"), {4, 12}});
    EXPECT_EQ(UnansweredWork::albumInsert("/albums/Walk.Folvane")->sentUtc, utc("2024-05-01 10:00:00"));
    EXPECT_EQ(UnansweredWork::albumInsert("/albums/Walk.Folvane")->heldBefore, QList<qint64>{4});

    UnansweredWork::albumInsertSettled("/albums/Walk.Folvane");
    UnansweredWork::mailSettled("carl@client.test", QString(), QString());
    UnansweredWork::resetSettled("anna@studio.test");
    quitAndStart();
    EXPECT_FALSE(UnansweredWork::albumInsert("/albums/Walk.Folvane"));
    EXPECT_FALSE(UnansweredWork::mailUnansweredFor("carl@client.test", QString(), QString()));
    EXPECT_FALSE(UnansweredWork::resetUnansweredFor("anna@studio.test"));
    EXPECT_TRUE(run->getValue("GalvoUnansweredWork").toString().isEmpty()) << "nothing left behind";
}

TEST(MadeAlbumSearchTest, TheAlbumIsToldByItsNameAndTheTimeItWasMade)
{
    using Kind = MadeAlbumSearch::Finding::Kind;
    using Listed = ServiceLookup::ListedAlbum;
    const UnansweredWork::AlbumInsert sent{"/a.Folvane", "Walk Seven A", utc("2024-05-01 10:00:00"), {3}};
    const struct {
        const char* name;
        std::optional<QList<Listed>> listed;
        Kind kind;
        qint64 id;
    } cases[] = {
        {"made just after it was sent", QList<Listed>{{5, "Walk Seven A", utc("2024-05-01 10:00:02")}}, Kind::Made, 5},
        {"another album removed meanwhile changes nothing",
         QList<Listed>{{7, "Walk Seven B", utc("2024-04-01 09:00:00")}, {8, "Walk Seven A", utc("2024-05-01 10:00:01")}},
         Kind::Made, 8},
        {"this computer's clock ahead of the service's", QList<Listed>{{5, "Walk Seven A", utc("2024-05-01 09:51:00")}},
         Kind::Made, 5},
        {"none of that name", QList<Listed>{{5, "Walk Seven B", utc("2024-05-01 10:00:02")}}, Kind::NoneMade, 0},
        {"the name in another letter case is another album",
         QList<Listed>{{5, "walk seven a", utc("2024-05-01 10:00:02")}}, Kind::NoneMade, 0},
        {"of that name, made long before", QList<Listed>{{5, "Walk Seven A", utc("2024-04-01 10:00:00")}},
         Kind::NoneMade, 0},
        {"of that name, made long after", QList<Listed>{{5, "Walk Seven A", utc("2024-05-01 12:00:00")}},
         Kind::NoneMade, 0},
        {"of that name, held before it was sent", QList<Listed>{{3, "Walk Seven A", utc("2024-05-01 09:59:00")}},
         Kind::NoneMade, 0},
        {"no listing", std::nullopt, Kind::CannotTell, 0},
        {"no time given", QList<Listed>{{5, "Walk Seven A", std::nullopt}}, Kind::CannotTell, 0},
        {"two fit", QList<Listed>{{5, "Walk Seven A", utc("2024-05-01 10:00:02")}, {6, "Walk Seven A", utc("2024-05-01 10:00:40")}},
         Kind::CannotTell, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MadeAlbumSearch::Finding finding = MadeAlbumSearch::find(sent, c.listed);
        EXPECT_EQ(finding.kind, c.kind);
        EXPECT_EQ(finding.albumId, c.id);
        EXPECT_EQ(finding.why.isEmpty(), c.kind != Kind::CannotTell);
    }
    UnansweredWork::AlbumInsert untimed = sent;
    untimed.sentUtc = QDateTime();
    EXPECT_EQ(MadeAlbumSearch::find(untimed, QList<Listed>{}).kind, Kind::CannotTell);
}

TEST(MadeAlbumSearchTest, TheAccountsReplyListsItsAlbums)
{
    const auto listed = ServiceLookup::listedAlbums(
        R"({"status":"blank album","albumlist":[{"albumid":16,"albumname":"Walk Seven A","createdUTC":"2024-05-01 10:00:02"},)"
        R"({"albumid":"17","albumname":"B","createdUTC":"0000-00-00 00:00:00"},{"albumname":"no id"}]})");
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2);
    EXPECT_EQ(listed->at(0).id, 16);
    EXPECT_EQ(listed->at(0).name, "Walk Seven A");
    ASSERT_TRUE(listed->at(0).madeUtc);
    EXPECT_EQ(*listed->at(0).madeUtc, utc("2024-05-01 10:00:02"));
    EXPECT_EQ(listed->at(1).id, 17) << "a number may come as text";
    EXPECT_FALSE(listed->at(1).madeUtc);
    EXPECT_FALSE(ServiceLookup::listedAlbums(R"({"status":"blank album","albumcount":"3"})"));
}
