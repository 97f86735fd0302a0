// The editor feedback panel's replies read without a server: a spread's
// comments and where they are kept, the approval, the set-approval and the
// add-comment replies.
#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "proofing/Approval.h"
#include "proofing/FeedbackReplies.h"

#include <gtest/gtest.h>

namespace {

using FeedbackReplies::Outcome;
using FeedbackReplies::SpreadComments;

const QDateTime kNow(QDate(2024, 3, 13), QTime(12, 0, 0), Qt::UTC);

QString record(const QString& id, const QString& author, const QString& text, qint64 spread,
               const QString& date = "2024-03-01 14:30:00", const QString& readC = "1", const QString& readP = "0")
{
    return QStringList{id, date, author, text, readC, readP, "spreadnum=" + QString::number(spread)}.join("<<divider>>")
        + "<<endcomment>>";
}

TEST(FeedbackReplies, SpreadCommentReplyForms)
{
    struct Case {
        const char* name;
        QString reply;
        SpreadComments::Kind kind;
        QStringList texts;
    } cases[] = {
        {"no comments, any case", "no COMMENTS found", SpreadComments::Kind::NoComments, {}},
        {"no comments with a blank", "No Comments Found ", SpreadComments::Kind::List, {"Error loading comments"}},
        {"empty", "", SpreadComments::Kind::List, {"Error loading comments"}},
        {"a page of the server", "<html>502</html>", SpreadComments::Kind::List, {"Error loading comments"}},
        {"record end alone", "<<endcomment>>", SpreadComments::Kind::List, {}},
        {"two records", record("5", "C", "Too dark", 17) + record("6", "P", "Fixed", 17), SpreadComments::Kind::List,
         {"Too dark", "Fixed"}},
        {"six fields", "5<<divider>>2024-03-01 14:30:00<<divider>>C<<divider>>x<<divider>>1<<divider>>0<<endcomment>>",
         SpreadComments::Kind::Malformed, {}},
        {"line break after the last record", record("5", "C", "Too dark", 17) + "\n", SpreadComments::Kind::Malformed,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpreadComments taken = FeedbackReplies::readSpreadComments(c.reply, kNow);
        EXPECT_EQ(taken.kind, c.kind);
        QStringList texts;
        for (const CommentPtr& comment : taken.comments)
            texts << comment->commentstr;
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(FeedbackReplies, ARecordBecomesAComment)
{
    const SpreadComments taken = FeedbackReplies::readSpreadComments(
        record("5", "C", "a <i>short</i> text", 17) + record("x", "P", "no date", 17, "", "abc", "1"), kNow);
    ASSERT_EQ(taken.comments.size(), 2);
    const comment& first = *taken.comments[0];
    EXPECT_EQ(first.id, "5");
    ASSERT_TRUE(first.date);
    EXPECT_EQ(first.date->toUTC(), QDateTime(QDate(2024, 3, 1), QTime(14, 30), Qt::UTC));
    EXPECT_EQ(first.date->offsetFromUtc(), appContext().today.offsetFromUtc()) << "held in local time";
    EXPECT_EQ(first.author, "C");
    EXPECT_EQ(first.commentstr, "a <i>short</i> text");
    EXPECT_TRUE(first.readByC);
    EXPECT_FALSE(first.readByP);
    EXPECT_FALSE(first.markdirty);
    const comment& second = *taken.comments[1];
    EXPECT_EQ(second.id, "0") << "an id that is no number reads as 0";
    EXPECT_FALSE(second.date);
    EXPECT_FALSE(second.readByC);
    EXPECT_TRUE(second.readByP);
    EXPECT_EQ(taken.marker, "spreadnum=17");

    const SpreadComments error = FeedbackReplies::readSpreadComments(QString(), kNow);
    ASSERT_EQ(error.comments.size(), 1);
    EXPECT_EQ(error.comments[0]->id, "1");
    EXPECT_EQ(error.comments[0]->author, "P");
    EXPECT_EQ(*error.comments[0]->date, kNow);
}

TEST(FeedbackReplies, CommentsGoToTheSpreadTheirMarkerNames)
{
    FolvaneProject album;
    for (qint64 number : {17, 18, 17}) {
        auto spread = Spread::create();
        spread->setGalvoSpreadNumber(number);
        album.Spreads << spread;
    }
    const SpreadPtr s17 = album.Spreads[0], s18 = album.Spreads[1], twin = album.Spreads[2];
    const QString replyFor17 = record("5", "C", "Too dark", 17);

    // Sent for 18, answered for 17: every spread numbered 17 takes it.
    s18->comments << std::make_shared<comment>();
    FeedbackReplies::storeSpreadComments(album, s18, FeedbackReplies::readSpreadComments(replyFor17, kNow), 100);
    EXPECT_EQ(s17->comments.size(), 1);
    EXPECT_EQ(twin->comments.size(), 1);
    EXPECT_EQ(s17->commentAGE, 100);
    EXPECT_EQ(s18->comments.size(), 1) << "kept its own list";
    EXPECT_EQ(s18->commentAGE, -1);

    // Sent for the first 17: only it takes the list.
    FeedbackReplies::storeSpreadComments(album, s17, FeedbackReplies::readSpreadComments(QString(), kNow), 200);
    EXPECT_EQ(s17->comments[0]->commentstr, "Error loading comments");
    EXPECT_EQ(twin->comments[0]->commentstr, "Too dark");

    // A marker no spread carries: dropped. "No Comments Found": the spread sent for.
    FeedbackReplies::storeSpreadComments(album, s18, FeedbackReplies::readSpreadComments(record("1", "C", "x", 99), kNow), 300);
    EXPECT_EQ(s18->commentAGE, -1);
    FeedbackReplies::storeSpreadComments(album, s18, FeedbackReplies::readSpreadComments("No Comments Found", kNow), 400);
    EXPECT_TRUE(s18->comments.isEmpty());
    EXPECT_EQ(s18->commentAGE, 400);

    // A malformed reply stores nothing; a spread no longer in the album takes nothing.
    FeedbackReplies::storeSpreadComments(album, s17, {SpreadComments::Kind::Malformed, {}, {}}, 500);
    EXPECT_EQ(s17->commentAGE, 200);
    const SpreadPtr gone = Spread::create();
    FeedbackReplies::storeSpreadComments(album, gone, FeedbackReplies::readSpreadComments("No Comments Found", kNow), 600);
    EXPECT_EQ(gone->commentAGE, -1);
}

TEST(FeedbackReplies, ApprovalReplies)
{
    struct Case {
        const char* name;
        QString reply;
        bool approved, legacy, dated;
    } cases[] = {
        {"legacy, whatever follows", "ALL spreads approved<<endapproval>>2024-01-01 00:00:00<<endlogin>>", true, true, false},
        {"date", "2024-03-04 10:00:00<<endapproval>>login not found<<endlogin>>", true, false, true},
        {"unreadable date", "2024-13-45 99:00:00<<endapproval>>", false, false, false},
        {"no marker", "not approved", false, false, false},
        {"status with a blank", "Not Approved <<endapproval>>", false, false, false},
        {"album not found", "album not found<<endapproval>>", false, false, false},
        {"empty", "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Approval approval;
        FeedbackReplies::takeApproval(approval, c.reply);
        EXPECT_EQ(approval.approved, c.approved);
        EXPECT_EQ(approval.VQ1approved, c.legacy);
        EXPECT_EQ(approval.dateOfApproval.isValid(), c.dated);
    }
    Approval dated;
    FeedbackReplies::takeApproval(dated, "2024-03-04 10:00:00<<endapproval>>");
    EXPECT_EQ(dated.dateOfApproval.toUTC(), QDateTime(QDate(2024, 3, 4), QTime(10, 0), Qt::UTC));
}

TEST(FeedbackReplies, SetApprovalAndAddCommentReplies)
{
    const QString longText(400, QChar('e'));
    struct Case {
        const char* name;
        Outcome outcome;
        Outcome::Kind kind;
        QString text;
    } cases[] = {
        {"approved", FeedbackReplies::setApprovalReply("Approval=1"), Outcome::Kind::Done, "Album Approved!"},
        {"withdrawn", FeedbackReplies::setApprovalReply("approval=0"), Outcome::Kind::Done, "Approve Album"},
        {"no number", FeedbackReplies::setApprovalReply("Approval=yes"), Outcome::Kind::Done, "Approve Album"},
        {"other number", FeedbackReplies::setApprovalReply("Approval=2"), Outcome::Kind::Nothing, ""},
        {"approval marker alone", FeedbackReplies::setApprovalReply("Approval="), Outcome::Kind::Message,
         "It seems we couldn't post the approval on Galvo, please try again."},
        {"approval empty", FeedbackReplies::setApprovalReply(""), Outcome::Kind::Message, ""},
        {"approval server text", FeedbackReplies::setApprovalReply(longText), Outcome::Kind::Message, longText.left(300)},
        {"comment stored", FeedbackReplies::addCommentReply("commentid=77"), Outcome::Kind::Done, ""},
        {"comment marker alone", FeedbackReplies::addCommentReply("CommentId="), Outcome::Kind::Message,
         "It seems we couldn't post the comment on Galvo, please try again."},
        {"comment server text", FeedbackReplies::addCommentReply("<b>Database down</b>"), Outcome::Kind::Message,
         "<b>Database down</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.outcome.kind, c.kind);
        EXPECT_EQ(c.outcome.text, c.text);
    }
}

} // namespace
