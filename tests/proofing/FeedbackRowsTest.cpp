// The client's feedback as rows: approval and sign-in from the stored account
// reply, the client's comments newest first, the older text feed, the date
// texts of the rows, and the small helpers of the sign-in and the e-mail.
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "proofing/CommentReading.h"
#include "proofing/FeedbackRows.h"
#include "prefs/EmailTemplate.h"
#include "proofing/ProofingLogin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<FolvaneProject> album(qint64 id, const QList<qint64>& numbers)
{
    auto a = std::make_unique<FolvaneProject>();
    a->Name = QStringLiteral("Smith Wedding");
    a->clientemail = QStringLiteral("carl@client.test");
    a->GalvoAlbID = id;
    for (int i = 0; i < numbers.size(); ++i) {
        auto spread = std::make_shared<Spread>();
        spread->vqp = a.get();
        spread->Order = i;
        spread->setGalvoSpreadNumber(numbers[i]);
        a->Spreads << spread;
    }
    return a;
}

QJsonObject entry(qint64 spread, const char* author, const char* text, const char* date, const QJsonValue& readByAdmin = "0",
                  const QJsonValue& readByClient = "0")
{
    return QJsonObject{{"spreadnumber", spread}, {"commentid", 12.9},          {"commentdateUTC", date},
                       {"author", author},       {"commentstr", text},         {"readByClient", readByClient},
                       {"readByAdmin", readByAdmin}};
}

QString reply(const QJsonObject& albumEntry, const QJsonValue& comments = QJsonArray())
{
    QJsonObject albums{{"0", albumEntry}};
    if (!comments.isUndefined())
        albums["comments"] = comments;
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"status", "album found"}, {"albums", albums}}).toJson(QJsonDocument::Compact));
}

QStringList texts(const QList<FeedbackRow>& rows)
{
    QStringList t;
    for (const FeedbackRow& r : rows)
        t << r.text;
    return t;
}

} // namespace

TEST(FeedbackRows, ApprovalAndSignInFollowTheReply)
{
    struct Case {
        const char* approvedUTC;
        const char* legacy;
        bool row, approved, legacyForm, dated;
    };
    const Case cases[] = {
        {"0000-00-00 00:00:00", "all spreads approved", true, true, true, false},
        {"2024-07-01 10:00:00", "all spreads approved", true, true, false, true},
        {"", "ALL SPREADS APPROVED", true, true, true, false},
        {"", "", false, false, false, false},
        {"0000-00-00 00:00:00", "not approved", false, false, false, false},
        {"yesterday", "", true, true, false, false}, // not the service's form: approved, undated
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.approvedUTC + std::string(" / ") + k.legacy);
        auto a = album(5, {});
        // A record that said approved before is set back.
        a->approval = std::make_shared<Approval>();
        a->approval->approved = true;
        const auto held = a->approval;
        const QList<FeedbackRow> rows =
            FeedbackRows::loadApproval(*a, reply({{"approvedUTC", k.approvedUTC}, {"approvalLegacy", k.legacy}}));
        EXPECT_EQ(a->approval, held); // updated in place
        EXPECT_EQ(a->approval->approved, k.approved);
        EXPECT_EQ(a->approval->VQ1approved, k.legacyForm);
        EXPECT_EQ(a->approval->dateOfApproval.isValid(), k.dated);
        ASSERT_EQ(rows.size(), k.row ? 1 : 0);
        if (k.row) {
            EXPECT_EQ(rows[0].text, "Album Smith Wedding has been approved!");
            EXPECT_EQ(tagApproval(rows[0].tag), held);
        }
    }

    // The last sign-in: a row with the album's own date; none (and the date
    // kept) for no date, the service's empty date or another form.
    auto a = album(5, {});
    QList<FeedbackRow> rows = FeedbackRows::loadApproval(*a, reply({{"lastclientloginUTC", "2024-07-02 08:30:00"}}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].text, "carl@client.test  Signed In");
    ASSERT_TRUE(tagDate(rows[0].tag));
    EXPECT_EQ(tagDate(rows[0].tag)->toUTC(), QDateTime(QDate(2024, 7, 2), QTime(8, 30), Qt::UTC));
    EXPECT_EQ(QDateTime::fromString(a->lastclientlogin, Qt::ISODate).toUTC(), tagDate(rows[0].tag)->toUTC());
    const auto kept = a->lastclientlogin;
    for (const char* none : {"", "0000-00-00 00:00:00", "last Tuesday"}) {
        EXPECT_TRUE(FeedbackRows::loadApproval(*a, reply({{"lastclientloginUTC", none}})).isEmpty()) << none;
        EXPECT_EQ(a->lastclientlogin, kept);
    }
    // An empty or broken stored reply: not approved, no rows.
    for (const char* stored : {"", "not json"})
        EXPECT_TRUE(FeedbackRows::loadAlbum(*a, QString::fromLatin1(stored)).isEmpty()) << stored;
    EXPECT_FALSE(a->approval->approved);
}

TEST(FeedbackRows, ClientCommentsNewestFirst)
{
    auto a = album(5, {8, 9, 8});
    const QJsonArray comments{
        entry(9, "C", "ten", "2024-07-01 10:00:00", "1", "1"),
        entry(9, "C", "twelve", "2024-07-01 12:00:00", "0"),
        entry(9, "P", "mine", "2024-07-01 13:00:00"),
        entry(9, "p", "mine too", "2024-07-01 13:00:00"),
        entry(8, "C", "eleven, twice", "2024-07-01 11:00:00", "yes", ""),
        entry(8, "C", "undated", ""),
        entry(42, "C", "nowhere", "2024-07-01 14:00:00"),
        QJsonValue("not an object"),
    };
    const QList<FeedbackRow> rows =
        FeedbackRows::loadAlbum(*a, reply({{"approvedUTC", "2024-07-03 09:00:00"}}, comments));
    EXPECT_EQ(texts(rows), (QStringList{"Album Smith Wedding has been approved!", "twelve", "eleven, twice",
                                        "eleven, twice", "ten", "undated", "undated"}));
    const CommentPtr twelve = tagComment(rows[1].tag);
    ASSERT_TRUE(twelve);
    EXPECT_EQ(twelve->id, "12");
    EXPECT_EQ(twelve->spreadOrder, 1);
    EXPECT_FALSE(twelve->readByP);
    EXPECT_EQ(tagComment(rows[2].tag)->spreadOrder, 0);
    EXPECT_EQ(tagComment(rows[3].tag)->spreadOrder, 2);
    EXPECT_NE(tagComment(rows[2].tag), tagComment(rows[3].tag));
    EXPECT_FALSE(tagComment(rows[2].tag)->readByP); // "yes" is no read mark
    EXPECT_TRUE(tagComment(rows[4].tag)->readByP);
    EXPECT_TRUE(tagComment(rows[4].tag)->readByC);
    EXPECT_FALSE(tagComment(rows[5].tag)->date);

    // Comments that are no array, or none: the approval row alone.
    QJsonObject odd{{"status", "album found"},
                    {"albums", QJsonObject{{"0", QJsonObject{{"approvedUTC", "2024-07-03 09:00:00"}}},
                                           {"comments", "none"}}}};
    EXPECT_EQ(FeedbackRows::loadAlbum(*a, QJsonDocument(odd).toJson()).size(), 1);
    // "albums" as an array carries nothing.
    const QString asArray = R"({"status":"album found","albums":[{"approvedUTC":"2024-07-03 09:00:00"}]})";
    EXPECT_TRUE(FeedbackRows::loadAlbum(*a, asArray).isEmpty());

    // An album not on the service: the not-synced row alone, its approval
    // and sign-in left alone.
    auto unsynced = album(-1, {8});
    const QList<FeedbackRow> alone = FeedbackRows::loadAlbum(*unsynced, reply({{"approvedUTC", "2024-07-03 09:00:00"}}));
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0].text, "This album isn't synced to Galvorin yet...");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(alone[0].tag));
    EXPECT_FALSE(unsynced->approval);
}

TEST(FeedbackRows, TextFeedFillsTheSpreadsAndAddsRows)
{
    auto a = album(5, {8, 9, 8});
    const QString page = "1<<divider>>2024-07-01 10:00:00<<divider>>C<<divider>>ten<<divider>>8<<divider>>0<<divider>>1"
                         "<<endcomment>>"
                         "2<<divider>>2024-07-01 12:00:00<<divider>>C<<divider>>twelve<<divider>>9<<divider>>1<<divider>>0"
                         "<<endcomment>>"
                         "3<<divider>>2024-07-01 11:00:00<<divider>>p<<divider>>mine<<divider>>9<<divider>>0<<divider>>1"
                         "<<endcomment>>"
                         "4<<divider>>2024-07-01 11:00:00<<divider>>C<<divider>>short"
                         "<<endcomment>>"
                         "5<<divider>>2024-07-01 11:00:00<<divider>>C<<divider>>lost<<divider>>77<<divider>>0<<divider>>0"
                         "<<endcomment>>";
    const QList<FeedbackRow> rows = FeedbackRows::textCommentFeed(*a, page, 1234.0);
    EXPECT_EQ(texts(rows), (QStringList{"twelve", "ten"}));
    ASSERT_EQ(a->Spreads[0]->comments.size(), 1);
    EXPECT_EQ(a->Spreads[0]->comments[0], tagComment(rows[1].tag)); // the same record
    EXPECT_TRUE(a->Spreads[0]->comments[0]->readByP);
    ASSERT_EQ(a->Spreads[1]->comments.size(), 1);
    EXPECT_TRUE(a->Spreads[1]->comments[0]->readByC);
    EXPECT_TRUE(a->Spreads[2]->comments.isEmpty()); // the first spread with the number takes it
    for (const auto& s : a->Spreads)
        EXPECT_EQ(s->commentAGE, 1234.0);

    // The same page twice: listed twice, held once.
    EXPECT_EQ(FeedbackRows::textCommentFeed(*a, page, 1300.0).size(), 2);
    EXPECT_EQ(a->Spreads[0]->comments.size(), 1);

    // Record ends alone empty every list; a page without one changes nothing.
    EXPECT_TRUE(FeedbackRows::textCommentFeed(*a, "<<endcomment>><<endcomment>>", 1400.0).isEmpty());
    EXPECT_TRUE(a->Spreads[0]->comments.isEmpty());
    EXPECT_EQ(a->Spreads[2]->commentAGE, 1400.0);
    a->Spreads[0]->comments << std::make_shared<comment>();
    for (const char* nothing : {"", "No Comments Found", "<html>error</html>"}) {
        EXPECT_TRUE(FeedbackRows::textCommentFeed(*a, QString::fromLatin1(nothing), 1500.0).isEmpty());
        EXPECT_EQ(a->Spreads[0]->comments.size(), 1);
        EXPECT_EQ(a->Spreads[0]->commentAGE, 1400.0);
    }
}

TEST(FeedbackRows, DateTextsAgainstTheStartUpMoment)
{
    const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    const QDateTime today(QDate(2024, 7, 10), QTime(12, 0), Qt::UTC); // a Wednesday
    auto at = [](const QDateTime& d) { return d; };
    const QString noon = locale.toString(QTime(12, 0), QLocale::ShortFormat);
    const QString nine = locale.toString(QTime(9, 15), QLocale::ShortFormat);
    struct Case {
        const char* name;
        QDateTime date;
        QString text;
    };
    const Case cases[] = {
        {"start-up day", at(QDateTime(QDate(2024, 7, 10), QTime(9, 15), Qt::UTC)), "Today " + nine},
        {"three days before", at(QDateTime(QDate(2024, 7, 7), QTime(9, 15), Qt::UTC)), "Sun " + nine},
        {"exactly a week", today.addSecs(-604800), "Wed " + noon},
        {"a week and a second", today.addSecs(-604801), " Jul 3 2024"},
        {"ten days before", at(QDateTime(QDate(2024, 6, 30), QTime(9, 15), Qt::UTC)), " Jun 30 2024"},
        {"after the start-up day", at(QDateTime(QDate(2024, 7, 11), QTime(9, 15), Qt::UTC)), "Thu " + nine},
    };
    for (const Case& k : cases)
        EXPECT_EQ(FeedbackRows::dateText(&k.date, today, locale), k.text) << k.name;
    EXPECT_EQ(FeedbackRows::dateText(nullptr, today, locale), "???");

    // The second lines of the kinds of row.
    auto c = std::make_shared<comment>();
    c->spreadOrder = 2;
    EXPECT_EQ(FeedbackRows::secondLine(c, today, locale), ""); // undated: no second line
    c->date = std::make_shared<QDateTime>(QDateTime(QDate(2024, 6, 30), QTime(9, 15), Qt::UTC));
    EXPECT_EQ(FeedbackRows::secondLine(c, today, locale), "Spread 3  Jun 30 2024");
    auto approval = std::make_shared<Approval>();
    EXPECT_EQ(FeedbackRows::secondLine(approval, today, locale), "");
    approval->approved = true;
    approval->VQ1approved = true;
    EXPECT_EQ(FeedbackRows::secondLine(approval, today, locale), "");
    approval->VQ1approved = false;
    approval->dateOfApproval = QDateTime(QDate(2024, 7, 10), QTime(9, 15), Qt::UTC);
    EXPECT_EQ(FeedbackRows::secondLine(approval, today, locale), "Today " + nine);
    EXPECT_EQ(FeedbackRows::secondLine(FeedbackTag{}, today, locale), "");

    // Undated comments sort after dated ones, equal dates keep their order.
    auto older = std::make_shared<comment>(), newer = std::make_shared<comment>(), none = std::make_shared<comment>();
    older->date = std::make_shared<QDateTime>(today.addSecs(-60));
    newer->date = std::make_shared<QDateTime>(today);
    QList<CommentPtr> list{none, older, newer};
    ProofingComments::sortNewestFirst(list);
    EXPECT_EQ(list, (QList<CommentPtr>{newer, older, none}));
    EXPECT_EQ(ProofingComments::CompareCommentDate(*older, *older), 0);
}

TEST(ProofingHelpers, LoginLinkMarkersAndMergedBody)
{
    qputenv("FOLVANE_SETTING_PROOFINGSITEADDRESS", "https://proof.example.test/");
    EXPECT_EQ(ProofingLogin::loginLink(26), "https://proof.example.test/login?c=1A");
    EXPECT_EQ(ProofingLogin::loginLink(-1), "https://proof.example.test/login");
    EXPECT_EQ(ProofingLogin::loginLink(0), "https://proof.example.test/login");
    qunsetenv("FOLVANE_SETTING_PROOFINGSITEADDRESS");

    struct Case {
        const char *text, *begin, *end, *result;
    };
    const Case cases[] = {
        {"a<b>middle</b>z", "<b>", "</b>", "middle"},
        {"a<b>one<b>two</b>", "<b>", "</b>", ""},
        {"no markers", "<b>", "</b>", ""},
        {"a<b>rest of it", "<b>", "", "rest of it"},
        {"a<b>x</b>y</b>", "<b>", "</b>", ""},
        {"anything", "", "", ""},
        {"a<B> kept </b>", "<b>", "</B>", " kept "},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ProofingLogin::parsePHPresult(k.text, k.begin, k.end), k.result) << k.text;

    EmailTemplate t;
    t.body = "Hi <<client_name>>, see <<LOGIN_LINK>> (<<CLIENT_EMAIL>> / <<CLIENT_PASSWORD>>) - <<PHOTOGRAPHER_NAME>>";
    EXPECT_EQ(t.getMergedBody("Carl", "https://l", "Anna", "c@x", ""),
              "Hi Carl, see https://l (c@x / <<CLIENT_PASSWORD>>) - Anna");
    EXPECT_TRUE(t.body.startsWith("Hi <<client_name>>"));
}
