// Every proofing request's script, time limit and fields in the order sent,
// and the readers of the replies.
#include "proofing/GalvoRequests.h"

#include <gtest/gtest.h>

#include <limits>

using namespace GalvoRequests;

namespace {

struct FormCase {
    const char* name;
    Request request;
    const char* path;
    int seconds;
    // "name=value" in the order the fields go out.
    QStringList fields;
};

QStringList fieldsOf(const Request& request)
{
    QStringList fields;
    for (const auto& [name, value] : request.form)
        fields << name + u'=' + value.toString();
    return fields;
}

const QString kPic = QStringLiteral("UElD");
const QString kFn = QStringLiteral("Rk4=");

} // namespace

TEST(GalvoForms, EveryRequestHasItsScriptLimitAndFieldOrder)
{
    const QList<FormCase> cases{
        {"get-all-data, full", getAllData("abcdefghijkl", "a@b.c", 26, 7, "pw"),
         "/crm_scripts/galvo/galvogetall.php", 30,
         {"checker=abcdefghijkl", "email=a@b.c", "adminid=26", "albumid=7", "adminpasscode=pw"}},
        {"get-all-data, no id, no album, no password", getAllData("abcdefghijkl", "a@b.c", -1, 0, ""),
         "/crm_scripts/galvo/galvogetall.php", 30, {"checker=abcdefghijkl", "email=a@b.c"}},
        {"get-all-data, id 0", getAllData("c", "e", 0, -3, "p"), "/crm_scripts/galvo/galvogetall.php", 30,
         {"checker=c", "email=e", "adminpasscode=p"}},
        {"account id by e-mail", adminIdByEmail("a@b.c"), "/crm_scripts/folvane/v2/getadminidnoPW.php", 12,
         {"adminemail=a@b.c"}},
        {"account id with password", adminIdWithPassword("", "pw"), "/crm_scripts/galvo/galvogetadminid.php", 30,
         {"adminemail=", "adminpasscode=pw"}},
        {"create album", createAlbum(26, "Wed", " c@d.e\n", " pass ", "Ann"),
         "/crm_scripts/galvo/galvoinsertalbum.php", 45,
         {"adminid=26", "albumname=Wed", "albumdescr=Wed", "albumactive=1", "clientemail=c@d.e", "passcode= pass ",
          "clientname=Ann"}},
        {"add spread", addSpread(7, kPic, kFn, 3, 26, 2048, 1024), "/crm_scripts/galvo/galvoaddspread.php", 45,
         {"albumid=7", "spreadimg=UElD", "spreadimgfn=Rk4=", "displayorder=3", "adminid=26", "width=2048",
          "height=1024"}},
        {"update spread image, panel sync",
         updateSpreadImage(SpreadImageOrder::PanelSync, 7, kPic, kFn, 12, 2, 26, 20, 10),
         "/crm_scripts/galvo/galvoupdatespreadimage.php", 45,
         {"albumid=7", "spreadimg=UElD", "spreadimgfn=Rk4=", "spreadnumber=12", "displayorder=2", "adminid=26",
          "width=20", "height=10"}},
        {"update spread image, save sync",
         updateSpreadImage(SpreadImageOrder::SaveSync, 7, kPic, kFn, 0, 2, 26, 20, 10),
         "/crm_scripts/galvo/galvoupdatespreadimage.php", 45,
         {"albumid=7", "spreadimg=UElD", "spreadnumber=0", "displayorder=2", "spreadimgfn=Rk4=", "adminid=26",
          "width=20", "height=10"}},
        {"update spread image, before a comment",
         updateSpreadImage(SpreadImageOrder::BeforeComment, 7, kPic, kFn, -1, 2, 26, 20, 10),
         "/crm_scripts/galvo/galvoupdatespreadimage.php", 45,
         {"albumid=7", "spreadimg=UElD", "spreadnumber=-1", "displayorder=2", "adminid=26", "width=20",
          "height=10"}},
        {"update spread data", updateSpreadData(7, 12, QVariant(quint64(std::numeric_limits<qint64>::max()) + 1)),
         "/crm_scripts/galvo/galvoupdatespreaddata.php", 20,
         {"albumid=7", "spreadnumber=12", "displayorder=9223372036854775808"}},
        {"delete spreads", deleteSpreads(7, "12,13", 26), "/crm_scripts/galvo/galvodeletespread.php", 20,
         {"albumid=7", "spreadnumber=12,13", "cleanup=true", "adminid=26"}},
        {"project revision", projectRevision(26, 7, "Wed", "PD94"), "/crm_scripts/galvo/galvoaddVQPrevision.php", 45,
         {"adminid=26", "albumid=7", "projectname=Wed", "vqp=PD94"}},
        {"delete album", deleteAlbum(26, 7, "abcdefgh1!"), "/crm_scripts/galvo/galvoDelAlb.php", 30,
         {"adminid=26", "albumid=7", "todaysdate=abcdefgh1!"}},
        {"edit album details", editAlbumDetails(7, " pw ", "Ann", " c@d.e ", "Wed"),
         "/crm_scripts/galvo/galvoEditAlbumDetails.php", 30,
         {"albumid=7", "newpw= pw ", "clientname=Ann", "clientemail=c@d.e", "albumname=Wed"}},
        {"password reminder", passwordReminder(" a@b.c"), "/crm_scripts/galvo/galvoForgotPWUpdatePW.php?", 12,
         {"user_email= a@b.c"}},
        {"comments of a spread", spreadComments(7, 12), "/crm_scripts/galvo/galvogetcommentsUTC.php", 12,
         {"albumid=7", "spreadnumber=12"}},
        {"add comment", addComment(7, 12, " Hi\n"), "/crm_scripts/galvo/galvoinsertcomment.php", 12,
         {"albumid=7", "spreadnumber=12", "author=P", "commentstr= Hi\n"}},
        {"approval of a spread", approval(7, 12), "/crm_scripts/galvo/galvogetapproval.php", 12,
         {"albumid=7", "spreadnumber=12"}},
        {"approval of the album", approval(7), "/crm_scripts/galvo/galvogetapproval.php", 12, {"albumid=7"}},
        {"set approval", setApproval(7, true), "/crm_scripts/galvo/galvoApproveAlbum.php", 12,
         {"albumid=7", "approved=1"}},
        {"withdraw approval", setApproval(7, false), "/crm_scripts/galvo/galvoApproveAlbum.php", 12,
         {"albumid=7", "approved=0"}},
        {"comments of an album", albumComments(7), "/crm_scripts/galvo/galvogetcommentsall.php", 12, {"albumid=7"}},
        {"unread counts", unreadCounts(26), "/crm_scripts/galvo/galvogetUnreadComments.php", 12,
         {"omitorphans=please", "adminid=26"}},
        {"e-mail relay", emailRelay(" c@d.e", "relayvalue", "Subj", "a\nb", "a@b.c"),
         "/crm_scripts/common/emailthebizness.php", 35,
         {"to_email= c@d.e", "testing=relayvalue", "subject=Subj", "body=a\nb", "from_email=a@b.c"}},
        {"e-mail relay with attachment", emailRelay("s@m.c", "v", "S", "B", "f@m.c", 8, "QQ=="),
         "/crm_scripts/common/emailthebizness.php", 8,
         {"to_email=s@m.c", "testing=v", "subject=S", "body=B", "from_email=f@m.c", "attach=QQ=="}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request.path, QString::fromLatin1(c.path));
        EXPECT_EQ(c.request.seconds, c.seconds);
        EXPECT_EQ(fieldsOf(c.request), c.fields);
    }
}

TEST(GalvoForms, MarkCommentsSendsReadThenUnreadAndOnlyNonEmptyLists)
{
    const QList<Request> both = markComments(7, 12, {5, 9}, {7});
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].path, QStringLiteral("/crm_scripts/galvo/galvoMarkReadComments.php"));
    EXPECT_EQ(both[0].seconds, 12);
    EXPECT_EQ(fieldsOf(both[0]),
              QStringList({"albumid=7", "comments=5,9", "spreadnumber=12", "who=P", "read=yes"}));
    EXPECT_EQ(fieldsOf(both[1]), QStringList({"albumid=7", "comments=7", "spreadnumber=12", "read=no", "who=P"}));

    const QList<Request> unreadOnly = markComments(7, 12, {}, {7});
    ASSERT_EQ(unreadOnly.size(), 1);
    EXPECT_EQ(unreadOnly[0].form[3].second.toString(), QStringLiteral("no"));
    EXPECT_TRUE(markComments(7, 12, {}, {}).isEmpty());
}

TEST(GalvoReplies, MarkerValues)
{
    struct Case {
        const char* reply;
        const char* marker;
        std::optional<qint64> value;
    };
    const Case cases[]{
        {"AlbumId=17", "AlbumId=", 17},
        {"albumid=17", "AlbumId=", 17},          // letter case aside
        {"AlbumId=", "AlbumId=", std::nullopt},  // the marker alone: not done
        {"AlbumI", "AlbumId=", std::nullopt},
        {"Album=17", "AlbumId=", std::nullopt},
        {"", "AlbumId=", std::nullopt},
        {"SpreadNumber=12abc", "SpreadNumber=", 12},
        {"SpreadNumber=abc", "SpreadNumber=", 0},
        {"SpreadNumber=12.9", "SpreadNumber=", 12},
        {"SpreadNumber=-4", "SpreadNumber=", -4},
        {"CommentId=5\n", "CommentId=", 5},      // a trailing line break after a number is harmless
        {"Approval=1", "Approval=", 1},
        {"Approval=0", "Approval=", 0},
        {"Approval=", "Approval=", std::nullopt},
        {"AdminId=1e400", "AdminId=", 0},        // out of range reads as no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(markerValue(QString::fromLatin1(c.reply), QString::fromLatin1(c.marker)), c.value);
    }
}

TEST(GalvoReplies, FixedWordsIgnoreCaseButNotTrailingBlanks)
{
    EXPECT_TRUE(isWord("completed", "completed"));
    EXPECT_TRUE(isWord("All Good", "all good"));
    EXPECT_TRUE(isWord("NO COMMENTS FOUND", "No Comments Found"));
    EXPECT_FALSE(isWord("all good ", "all good"));
    EXPECT_FALSE(isWord("all good\n", "all good"));
    EXPECT_FALSE(isWord(" all good", "all good"));
    EXPECT_FALSE(isWord("", "nothing"));
}

TEST(GalvoReplies, SpreadAndAlbumCommentRecords)
{
    const QList<CommentRecord> spread = spreadComments(
        "1<<divider>>2024-07-01 18:30:00<<divider>>C<<divider>>Nice<<divider>>0<<divider>>1<<divider>>spreadnum=8"
        "<<endcomment>>"
        "2<<divider>>short<<endcomment>>"  // too few fields: skipped
        "3<<DIVIDER>>x<<divider>>P<<divider>><<divider>>1<<divider>>0<<divider>>SPREADNUM=9<<ENDCOMMENT>>");
    ASSERT_EQ(spread.size(), 2);
    EXPECT_EQ(spread[0].commentId, 1);
    EXPECT_EQ(spread[0].dateText, QStringLiteral("2024-07-01 18:30:00"));
    EXPECT_EQ(spread[0].author, QStringLiteral("C"));
    EXPECT_EQ(spread[0].text, QStringLiteral("Nice"));
    EXPECT_FALSE(spread[0].readByClient);
    EXPECT_TRUE(spread[0].readByAdmin);
    EXPECT_EQ(spread[0].spreadNumber, 8);
    EXPECT_EQ(spread[1].commentId, 3);
    EXPECT_TRUE(spread[1].text.isEmpty());
    EXPECT_TRUE(spread[1].readByClient);
    EXPECT_EQ(spread[1].spreadNumber, 9);

    EXPECT_TRUE(spreadComments("No Comments Found").isEmpty());

    // The album form: the spread number bare in field 5, the read marks after it.
    const QList<CommentRecord> album = albumComments(
        "album=7 4<<divider>>2024-07-01 18:30:00<<divider>>P<<divider>>Ok<<divider>>8<<divider>>1<<divider>>0"
        "<<endcomment>>\n");
    ASSERT_EQ(album.size(), 1);
    EXPECT_EQ(album[0].commentId, 0);  // the "album=" text ahead of the first id leaves no number
    EXPECT_EQ(album[0].spreadNumber, 8);
    EXPECT_TRUE(album[0].readByClient);
    EXPECT_FALSE(album[0].readByAdmin);
}

TEST(GalvoReplies, UnreadCountsTakeOnlyTwoFieldRecords)
{
    const QList<UnreadCount> counts =
        unreadCounts("41<<divider>>3<<endcomment>>42<<divider>>0<<endcomment>>43<<endcomment>>"
                     "44<<divider>>1<<divider>>2<<endcomment>>45<<divider>>x<<endcomment>>");
    ASSERT_EQ(counts.size(), 3);
    EXPECT_EQ(counts[0].albumId, 41);
    EXPECT_EQ(counts[0].unread, 3);
    EXPECT_EQ(counts[1].albumId, 42);
    EXPECT_EQ(counts[1].unread, 0);
    EXPECT_EQ(counts[2].albumId, 45);
    EXPECT_EQ(counts[2].unread, 0);
    EXPECT_TRUE(unreadCounts("None Found").isEmpty());
}

TEST(GalvoReplies, ApprovalText)
{
    struct Case {
        const char* reply;
        const char* approval;
        const char* signIn;
    };
    const Case cases[]{
        {"2024-07-01 18:30:00<<endapproval>>login not found<<endlogin>>", "2024-07-01 18:30:00", "login not found"},
        {"not approved<<endapproval>>2024-06-01 08:00:00<<endlogin>>", "not approved", "2024-06-01 08:00:00"},
        {"all spreads approved<<ENDAPPROVAL>><<endlogin>>", "all spreads approved", ""},
        {"<<endapproval>><<endlogin>>", "", ""},
        {"album not found", "album not found", ""},
        {"", "", ""},
        {"x<<endapproval>>y", "x", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const ApprovalText text = approvalText(QString::fromLatin1(c.reply));
        EXPECT_EQ(text.approval, QString::fromLatin1(c.approval));
        EXPECT_EQ(text.signIn, QString::fromLatin1(c.signIn));
    }
}
