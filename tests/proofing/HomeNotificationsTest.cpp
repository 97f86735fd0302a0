// The home screen's proofing notifications without widgets: the replies
// taken into the album, the rows drawn from it, the two-minute cache and the
// queue of read marks.
#include "proofing/HomeNotifications.h"
#include "proofing/NotificationPainting.h"
#include "proofing/MarkReadQueue.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/HttpReply.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<FolvaneProject> album(qint64 albumId, const QList<qint64>& spreadNumbers)
{
    auto a = std::make_shared<FolvaneProject>();
    a->Name = QStringLiteral("Smith Wedding");
    a->clientemail = QStringLiteral("client@example.com");
    a->GalvoAlbID = albumId;
    for (int i = 0; i < spreadNumbers.size(); ++i) {
        auto s = std::make_shared<Spread>();
        s->Order = i;
        s->setGalvoSpreadNumber(spreadNumbers[i]);
        a->Spreads << s;
    }
    return a;
}

QString record(const QString& id, const QString& date, const QString& author, const QString& text,
               const QString& spread, const QString& readC, const QString& readP)
{
    return QStringList{id, date, author, text, spread, readC, readP}.join(QStringLiteral("<<divider>>"))
        + QStringLiteral("<<endcomment>>");
}

qint64 utcSeconds(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()).toSecsSinceEpoch();
}

CommentPtr made(const QString& id, const QString& author, std::optional<qint64> utc, bool readP = false)
{
    auto c = std::make_shared<comment>();
    c->id = id;
    c->author = author;
    c->commentstr = QStringLiteral("text ") + id;
    if (utc)
        c->date = std::make_shared<QDateTime>(QDateTime::fromSecsSinceEpoch(*utc));
    c->readByP = readP;
    return c;
}

QStringList texts(const QList<FeedbackRow>& rows)
{
    QStringList out;
    for (const FeedbackRow& r : rows)
        out << r.text;
    return out;
}

} // namespace

TEST(HomeNotifications, AcceptedCommentsReplyFillsTheSpreadsAndStampsThem)
{
    auto a = album(5, {11, 17, 20});
    a->Spreads[2]->Order = 3; // the order travels with the spread, not its index
    a->Spreads[0]->comments << made("1", "C", std::nullopt);
    const QString reply = record("7", "2024-03-01 14:30:00", "C", "Too dark", "20", "0", "1")
        + record("8", "", "P", "Fixed", "20", "1", "0") + record("9", "2024-03-01 10:00:00", "C", "Lost", "99", "0", "0")
        + QStringLiteral("album=5");
    ASSERT_TRUE(HomeNotifications::takeAlbumComments(*a, reply, 1000.0));
    EXPECT_TRUE(a->Spreads[0]->comments.isEmpty());
    EXPECT_TRUE(a->Spreads[1]->comments.isEmpty());
    const auto& got = a->Spreads[2]->comments;
    ASSERT_EQ(got.size(), 2); // reply order; spread 99 is nobody's
    EXPECT_EQ(got[0]->id, "7");
    EXPECT_EQ(got[0]->author, "C");
    EXPECT_EQ(got[0]->commentstr, "Too dark");
    EXPECT_FALSE(got[0]->readByC);
    EXPECT_TRUE(got[0]->readByP);
    EXPECT_EQ(got[0]->spreadOrder, 3);
    ASSERT_TRUE(got[0]->date);
    EXPECT_EQ(got[0]->date->toSecsSinceEpoch(), utcSeconds(2024, 3, 1, 14, 30));
    EXPECT_FALSE(got[0]->markdirty);
    EXPECT_FALSE(got[1]->date);
    for (const auto& s : a->Spreads)
        EXPECT_EQ(s->commentAGE, 1000.0);
}

TEST(HomeNotifications, RejectedCommentsRepliesChangeNothing)
{
    const QString good = record("7", "2024-03-01 14:30:00", "C", "x", "17", "0", "0");
    const struct {
        const char* name;
        QString reply;
    } cases[] = {
        {"another album", good + "album=6"},
        {"a longer id that starts alike", good + "album=51"},
        {"no record end", "7<<divider>>x<<divider>>C<<divider>>x<<divider>>17<<divider>>0<<divider>>0 album=5"},
        {"a short record", good + "1<<divider>>2<<endcomment>>album=5"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        auto a = album(5, {17});
        const CommentPtr kept = made("1", "C", std::nullopt);
        a->Spreads[0]->comments << kept;
        EXPECT_FALSE(HomeNotifications::takeAlbumComments(*a, c.reply, 1000.0)) << c.name;
        ASSERT_EQ(a->Spreads[0]->comments.size(), 1) << c.name;
        EXPECT_EQ(a->Spreads[0]->comments[0], kept) << c.name;
        EXPECT_EQ(a->Spreads[0]->commentAGE, -1) << c.name;
    }
    EXPECT_TRUE(HomeNotifications::namesAlbum("xxalbum=5<<endcomment>>", 5));
    EXPECT_TRUE(HomeNotifications::namesAlbum("album=51 album=5", 5));
    EXPECT_FALSE(HomeNotifications::namesAlbum("album=51", 5));
    auto empty = album(5, {});
    EXPECT_FALSE(HomeNotifications::takeAlbumComments(*empty, good + "album=5", 1000.0));
}

TEST(HomeNotifications, CacheIsFreshForLessThanTwoMinutes)
{
    auto a = album(5, {17});
    EXPECT_FALSE(HomeNotifications::cacheFresh(*a, 1000)); // never loaded
    a->Spreads[0]->commentAGE = 1000;
    EXPECT_TRUE(HomeNotifications::cacheFresh(*a, 1119));
    EXPECT_FALSE(HomeNotifications::cacheFresh(*a, 1120));
    EXPECT_FALSE(HomeNotifications::cacheFresh(*album(5, {}), 0));
}

TEST(HomeNotifications, ApprovalReplyTable)
{
    const qint64 may2 = utcSeconds(2024, 5, 2, 9, 0);
    const struct {
        const char* reply;
        bool approvedBefore;
        bool approved, legacy;
        std::optional<qint64> date;
        std::optional<qint64> signIn; // none: unchanged ("old")
    } cases[] = {
        {"all spreads approved<<endapproval>>2024-05-02 09:00:00<<endlogin>>", false, true, true, {}, may2},
        {"2024-05-02 09:00:00<<endapproval>>login not found<<endlogin>>", false, true, false, may2, {}},
        {"NOT APPROVED<<endapproval>><<endlogin>>", true, false, false, {}, {}},
        {"album not found<<endapproval>>", true, false, false, {}, {}},
        {"not approved <<endapproval>>", true, true, false, {}, {}}, // no word, no date: approved unchanged
        {"<<endapproval>><<endlogin>>", true, true, false, {}, {}},
        {"all spreads approved", false, true, true, {}, {}}, // no marker: the whole reply is the approval
    };
    for (const auto& c : cases) {
        auto a = album(5, {});
        a->lastclientlogin = QStringLiteral("old");
        a->approval = std::make_shared<Approval>();
        a->approval->approved = c.approvedBefore;
        HomeNotifications::takeApproval(*a, QString::fromLatin1(c.reply));
        EXPECT_EQ(a->approval->approved, c.approved) << c.reply;
        EXPECT_EQ(a->approval->VQ1approved, c.legacy) << c.reply;
        EXPECT_EQ(a->approval->dateOfApproval.isValid(), c.date.has_value()) << c.reply;
        if (c.date) {
            EXPECT_EQ(a->approval->dateOfApproval.toSecsSinceEpoch(), *c.date) << c.reply;
        }
        if (c.signIn)
            EXPECT_EQ(QDateTime::fromString(a->lastclientlogin, Qt::ISODate).toSecsSinceEpoch(), *c.signIn) << c.reply;
        else
            EXPECT_EQ(a->lastclientlogin, "old") << c.reply;
    }
}

TEST(HomeNotifications, UnreadCountsReplies)
{
    QList<unreadcomment> counts;
    HomeNotifications::takeUnreadCounts(counts, "12<<divider>>3<<endcomment>>9<<endcomment>>15<<divider>>1<<endcomment>>"
                                                "1<<divider>>2<<divider>>3<<endcomment>>");
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts[0].albumid, 12);
    EXPECT_EQ(counts[0].numberOfUnread, 3);
    EXPECT_EQ(counts[1].albumid, 15);
    EXPECT_EQ(counts[1].numberOfUnread, 1);
    HomeNotifications::takeUnreadCounts(counts, ""); // a lost connection keeps them
    EXPECT_EQ(counts.size(), 2);
    HomeNotifications::takeUnreadCounts(counts, "none found");
    EXPECT_TRUE(counts.isEmpty());

    HomeNotifications::moveUnreadCount(counts, 4, 1);
    HomeNotifications::moveUnreadCount(counts, 4, -1);
    HomeNotifications::moveUnreadCount(counts, 4, -1);
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0].numberOfUnread, 0);
}

TEST(HomeNotifications, RowsInOrderWithTheAlbumsOwnRecords)
{
    auto a = album(5, {1, 2});
    a->approval = std::make_shared<Approval>();
    a->approval->approved = true;
    a->lastclientlogin = QDateTime::fromSecsSinceEpoch(utcSeconds(2024, 5, 2, 9, 0)).toString(Qt::ISODate);
    const CommentPtr older = made("1", "C", utcSeconds(2024, 3, 1, 10, 0));
    const CommentPtr newer = made("2", "C", utcSeconds(2024, 3, 2, 10, 0), true);
    const CommentPtr undated = made("3", "c", std::nullopt);
    a->Spreads[0]->comments << older << made("4", "p", utcSeconds(2024, 3, 3, 10, 0));
    a->Spreads[1]->comments << undated << newer;

    const QList<FeedbackRow> rows = HomeNotifications::rows(*a, true);
    EXPECT_EQ(texts(rows), (QStringList{"Album Smith Wedding has been approved!",
                                        "client@example.com has signed in to Galvorin", "text 2", "text 1", "text 3"}));
    EXPECT_EQ(tagApproval(rows[0].tag), a->approval);
    ASSERT_TRUE(tagDate(rows[1].tag));
    EXPECT_EQ(tagDate(rows[1].tag)->toSecsSinceEpoch(), utcSeconds(2024, 5, 2, 9, 0));
    EXPECT_EQ(tagComment(rows[2].tag), newer);
    EXPECT_EQ(tagComment(rows[4].tag), undated);
    EXPECT_EQ(HomeNotifications::loadCachedComments(a.get()).size(), 4);
    EXPECT_TRUE(HomeNotifications::loadCachedComments(nullptr).isEmpty());

    auto quiet = album(5, {1});
    quiet->Spreads[0]->comments << made("4", "P", std::nullopt);
    quiet->approval = std::make_shared<Approval>(); // not approved: no row
    EXPECT_EQ(texts(HomeNotifications::rows(*quiet, true)), QStringList{"No new comments"});
    EXPECT_EQ(texts(HomeNotifications::rows(*quiet, false)), QStringList{"No internet connection..."});

    // Comments not fetched are never told as none: the failure and its
    // cause, or nothing while the answer is awaited; comments held show.
    auto unknown = album(5, {1});
    const QList<FeedbackRow> failed = HomeNotifications::rows(*unknown, true, {false, "the server could not be reached"});
    EXPECT_EQ(texts(failed), QStringList{"The comments could not be fetched"});
    EXPECT_EQ(failed[0].detail, "The server could not be reached");
    EXPECT_TRUE(HomeNotifications::rows(*unknown, true, {true, {}}).isEmpty());
    EXPECT_EQ(texts(HomeNotifications::rows(*a, true, {false, "the server could not be reached"})), texts(rows));
}

// Offline by the online test, the card names what the test found, as the
// test's own finding: a server that answered it wrongly (an error page, no
// version text) is not told as a missing internet connection. Comments the
// service said the album has none of are none, whatever the online test
// of the server's version file found since.
TEST(HomeNotifications, EachFetchOnTheCardNamesItsOwnCause)
{
    const HomeNotifications::CommentsFetch notAsked, answeredNone{false, {}, true};
    const struct {
        const char* name;
        HomeNotifications::CommentsFetch fetch;
        OnlineTest::Failure offline;
        QString text, detail;
    } cases[] = {
        {"no cause known", notAsked, {}, "No internet connection...", ""},
        {"no connection", notAsked, {"the server could not be reached", false}, "No internet connection...",
         "The server could not be reached"},
        {"an error page", notAsked, {"the server answered with an error (HTTP status 500)", true},
         "The comments could not be fetched",
         "The server's online test found that the server answered with an error (HTTP status 500)"},
        {"garbage", notAsked, {"the server's reply could not be read", true}, "The comments could not be fetched",
         "The server's online test found that the server's reply could not be read"},
        {"none, with the version file failing", answeredNone,
         {"the server answered with an error (HTTP status 500)", true}, "No new comments", ""},
        {"none, offline since", answeredNone, {"the server could not be reached", false}, "No new comments", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto quiet = album(5, {1});
        const QList<FeedbackRow> rows = HomeNotifications::rows(*quiet, false, c.fetch, c.offline);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].text, c.text);
        EXPECT_EQ(rows[0].detail, c.detail);
        EXPECT_TRUE(NotificationPainting::isMessage(rows[0].text));
    }
}

// The comments reply is the album's list, the service's word that it holds
// none, or no list at all, and then why.
TEST(HomeNotifications, ACommentsReplyIsAListNoneOrNamesWhyNot)
{
    auto whole = [](const QByteArray& body, int status = 200) {
        HttpReply r;
        r.result = 0;
        r.status = status;
        r.body = body;
        return r;
    };
    const QByteArray record = "7<<divider>>2024-03-01 14:30:00<<divider>>C<<divider>>Too dark<<divider>>17"
                              "<<divider>>0<<divider>>1<<endcomment>>";
    const struct {
        const char* name;
        HttpReply exchange;
        QString problem;
    } cases[] = {
        {"a list", whole(record + "album=5"), {}},
        {"none", whole("album=5"), {}},
        {"another album's", whole(record + "album=51"), "the server's reply could not be read"},
        {"a short record", whole("7<<divider>>C<<endcomment>>album=5"), "the server's reply could not be read"},
        {"a notice before it", whole("<br />\n<b>Notice</b>: x<br />\n" + record + "album=5"),
         "the server answered with a piece of a web page instead of its reply"},
        {"an error", whole("album=5", 500), "the server answered with an error (HTTP status 500)"},
        {"empty", whole({}), "the server sent an empty reply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HomeNotifications::commentsProblem(c.exchange, QString::fromUtf8(c.exchange.body), 5), c.problem);
    }
}

TEST(HomeNotifications, MarkReadFormsGoOutLastFirstOneAtATime)
{
    auto a = album(318, {4, -1});
    auto c12 = made("12", "C", std::nullopt, true);
    auto c30 = made("30", "C", std::nullopt, true);
    auto c7 = made("7", "C", std::nullopt, false);
    auto clean = made("8", "C", std::nullopt, true);
    auto unsent = made("9", "C", std::nullopt, true);
    for (const auto& c : {c12, c30, c7, unsent})
        c->markdirty = true;
    a->Spreads[0]->comments << c12 << c7 << clean << c30;
    a->Spreads[1]->comments << unsent; // spread not on the service: its mark stays
    auto offline = album(-1, {4});
    auto kept = made("5", "C", std::nullopt);
    kept->markdirty = true;
    offline->Spreads[0]->comments << kept;

    MarkReadQueue queue;
    queue.gather({offline, a});
    EXPECT_FALSE(c12->markdirty);
    EXPECT_TRUE(unsent->markdirty);
    EXPECT_TRUE(kept->markdirty);
    ASSERT_EQ(queue.waiting().size(), 2);

    auto field = [](const GalvoRequests::Request& r, const char* name) {
        for (const auto& f : r.form)
            if (f.first == QLatin1String(name))
                return f.second.toString();
        return QString();
    };
    const auto first = queue.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, "/crm_scripts/galvo/galvoMarkReadComments.php");
    EXPECT_EQ(field(*first, "read"), "no");
    EXPECT_EQ(field(*first, "comments"), "7");
    EXPECT_EQ(field(*first, "albumid"), "318");
    EXPECT_EQ(field(*first, "spreadnumber"), "4");
    EXPECT_EQ(field(*first, "who"), "P");
    EXPECT_FALSE(queue.next()); // one post at a time

    // A new gathering while a form waits appends; the waiting one is kept.
    c7->readByP = true;
    c7->markdirty = true;
    queue.gather(*a);
    ASSERT_EQ(queue.waiting().size(), 2);
    queue.finished();
    const auto second = queue.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(field(*second, "comments"), "7");
    EXPECT_EQ(field(*second, "read"), "yes");
    queue.finished();
    const auto third = queue.next();
    ASSERT_TRUE(third);
    EXPECT_EQ(field(*third, "comments"), "12,30");
    EXPECT_EQ(field(*third, "read"), "yes");
    queue.finished();
    EXPECT_FALSE(queue.next());
}
