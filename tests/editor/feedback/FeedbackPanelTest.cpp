// The editor's feedback panel against the fake proofing service: a spread's
// comments shown and reported read, the three-minute cache at its boundary,
// adding a comment and every reply to it, the approval box and its
// question, read marks one at a time, a late reply after another album was
// opened (in the first one's memory too), and a page that points elsewhere
// loading nothing.
#include "../EditorTestSupport.h"

#include "app/AppContext.h"
#include "editor/feedback/CCFeedback.h"
#include "editor/feedback/FeedbackViewer.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/HttpCURLSMBS.h"
#include "net/NetTestHelpers.h"
#include "proofing/Approval.h"
#include "proofing/GalvoAccount.h"
#include "proofing/ProofingSetup.h"
#include "support/AlbumInItsPlace.h"
#include "support/FakeProofingServer.h"
#include "support/ScriptedAnswers.h"
#include "widgets/ProgressWheel.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/controls/VQCheckBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

class FeedbackPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        proofing.pointProgramHere();
        anna = proofing.addAccount("anna@studio.test", "secret", "Anna");
        albumId = proofing.addAlbum(anna, "Hill", "carl@client.test", "Carl", "rings");
        first = proofing.addSpread(albumId, 0);
        second = proofing.addSpread(albumId, 1);
        tooDark = proofing.addComment(albumId, first, "C", "Too <b>dark</b>", "2024-03-01 10:00:00");
        proofing.addComment(albumId, first, "P", "Brighter now", "2024-03-02 10:00:00", false, true);
        proofing.setApproval(albumId, "2024-03-04 10:00:00");

        ProofingHost proofingHost;
        proofingHost.isOnline = [] { return true; };
        proofingHost.savedFlag = [this] { return saved; };
        proofingHost.setSavedFlag = [this](bool value) { saved = value; };
        Proofing::install(proofingHost);
        GalvoAccount::instance().signOut();
        GalvoAccount::instance().GalvoAdminId = anna;
        GalvoAccount::instance().galvoAuthed = true;

        prefs = std::make_unique<CountingPreferences>();
        m_savedPrefs = appContext().prefs;
        appContext().prefs = prefs.get();
        album = makeAlbum(albumId, {first, second});
        host.album = album.get();
        appContext().currentProject = [this] { return host.album; };
        editor = std::make_unique<ccZeel>();
        editor->show();
        QApplication::processEvents();
        editor->Event_Open(&host);
        editor->currentSpread = album->Spreads[0];
        panel = editor->CCFeedback1();
        panel->setVisible(true);
        panel->nowSeconds = [this] { return clock; };
        panel->now = [] { return QDateTime(QDate(2024, 3, 13), QTime(12, 0)); };
    }
    void TearDown() override
    {
        editor.reset();
        appContext().currentProject = {};
        appContext().prefs = m_savedPrefs;
        GalvoAccount::instance().signOut();
        Proofing::uninstall();
        for (const QString& line : proofing.settingsLines())
            qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
    }

    std::unique_ptr<FolvaneProject> makeAlbum(qint64 id, const QList<qint64>& numbers)
    {
        auto made = std::make_unique<FolvaneProject>();
        fill(*made, id, numbers);
        return made;
    }
    static void fill(FolvaneProject& made, qint64 id, const QList<qint64>& numbers)
    {
        made.Name = QStringLiteral("Hill");
        made.setWidth(4000);
        made.setHeight(2000);
        made.GalvoAlbID = id;
        for (int i = 0; i < numbers.size(); ++i) {
            SpreadPtr spread = Spread::create();
            spread->vqp = &made;
            spread->Order = i;
            spread->setGalvoSpreadNumber(numbers[i]);
            made.Spreads << spread;
        }
    }
    int posts(const char* script)
    {
        int n = 0;
        for (const auto& r : proofing.http().requests())
            n += r.path.endsWith(script) ? 1 : 0;
        return n;
    }
    QList<FakeHttpServer::Request> postsTo(const char* script)
    {
        QList<FakeHttpServer::Request> list;
        for (const auto& r : proofing.http().requests())
            if (r.path.endsWith(script))
                list << r;
        return list;
    }
    // Waits until the script has had `count` posts and every reply of the
    // panel's clients has been taken in (a reply that starts another request
    // keeps the panel busy until that one is answered too).
    bool answered(const char* script, int count)
    {
        const bool arrived = waitUntil([&] {
            if (posts(script) < count)
                return false;
            for (const HttpCURLSMBS* client : panel->findChildren<HttpCURLSMBS*>())
                if (client->runningRequests() > 0)
                    return false;
            return true;
        });
        drainEvents(5);
        return arrived;
    }
    bool readByAdmin(qint64 commentId) const
    {
        for (const auto& c : proofing.comments(albumId))
            if (c.id == commentId)
                return c.readByAdmin;
        return false;
    }
    Spread& current() { return *editor->currentSpread; }
    QString shown() const { return panel->HTMLViewer1()->toPlainText(); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

    FakeProofingServer proofing;
    qint64 anna = 0, albumId = 0, first = 0, second = 0, tooDark = 0;
    ScriptedAnswers answers;
    std::unique_ptr<CountingPreferences> prefs;
    AlbumEditorHost host;
    std::unique_ptr<FolvaneProject> album;
    std::unique_ptr<ccZeel> editor;
    CCFeedback* panel = nullptr;
    double clock = 1000;
    bool saved = true;

private:
    Preferences* m_savedPrefs = nullptr;
};

TEST_F(FeedbackPanel, ShowsTheSpreadsCommentsAndReportsTheClientsRead)
{
    EXPECT_FALSE(panel->Rectangle6()->isHidden()) << "the start page stays covered";
    editor->setRightPanelState("feedback");
    ASSERT_TRUE(answered("galvogetcommentsUTC.php", 1));
    ASSERT_EQ(current().comments.size(), 2);

    const auto approval = postsTo("galvogetapproval.php");
    ASSERT_EQ(approval.size(), 1);
    EXPECT_EQ(approval[0].fieldNames(), (QList<QByteArray>{"albumid", "spreadnumber"}));
    EXPECT_EQ(approval[0].field("spreadnumber"), QByteArray::number(first));
    EXPECT_TRUE(panel->VQCheckBox1()->state()) << "the client approved the album";
    EXPECT_TRUE(panel->Rectangle6()->isHidden());
    EXPECT_TRUE(shown().contains("Too <b>dark</b>")) << "markup shows as typed";
    EXPECT_TRUE(shown().contains("Brighter now"));
    EXPECT_EQ(current().commentAGE, 1000);

    ASSERT_TRUE(waitUntil([&] { return readByAdmin(tooDark); })) << "the shown client comment is reported read";
    const auto marks = postsTo("galvoMarkReadComments.php");
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].fieldNames(), (QList<QByteArray>{"albumid", "comments", "spreadnumber", "who", "read"}));
    EXPECT_EQ(marks[0].field("comments"), QByteArray::number(tooDark));
}

TEST_F(FeedbackPanel, AnAlbumOpenedOnTheFeedbackTabShowsItsFirstSpread)
{
    editor->setRightPanelState("feedback");
    ASSERT_TRUE(answered("galvogetcommentsUTC.php", 1));
    auto reopened = makeAlbum(albumId, {second, first});
    host.album = reopened.get();
    editor->LoadFolvaneProject();
    ASSERT_TRUE(answered("galvogetcommentsUTC.php", 2));
    EXPECT_EQ(postsTo("galvogetcommentsUTC.php")[1].field("spreadnumber"), QByteArray::number(second));
    EXPECT_EQ(reopened->Spreads[0]->commentAGE, 1000);
    EXPECT_TRUE(shown().contains("No comments for spread 1"));
}

TEST_F(FeedbackPanel, CommentsAreKeptForThreeMinutesOnceTheApprovalIsKnown)
{
    // No approval record yet: every load asks.
    panel->ccs = editor.get();
    panel->loadComments(false);
    panel->loadComments(false);
    ASSERT_TRUE(answered("galvogetcommentsUTC.php", 2));
    EXPECT_EQ(posts("galvogetapproval.php"), 2);
    ASSERT_TRUE(album->approval);

    struct Step {
        double at;
        bool force;
        int comments; // comment requests afterwards
    } steps[] = {{1179, false, 2}, {1180, false, 3}, {1181, true, 4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        panel->TextFieldComment()->setText("typed");
        clock = s.at;
        panel->loadComments(s.force);
        drainEvents();
        ASSERT_TRUE(answered("galvogetcommentsUTC.php", s.comments));
        EXPECT_EQ(posts("galvogetcommentsUTC.php"), s.comments);
        EXPECT_EQ(posts("galvogetapproval.php"), s.comments);
        EXPECT_TRUE(panel->TextFieldComment()->text().isEmpty());
        EXPECT_TRUE(panel->ZSButtonPicture1()->isEnabled());
        EXPECT_TRUE(panel->ProgressWheel1()->isHidden());
    }
}

TEST_F(FeedbackPanel, AnAlbumNeverSyncedDropsItsKeptComments)
{
    album->GalvoAlbID = -1;
    panel->ccs = editor.get();
    panel->loadComments(false);
    EXPECT_FALSE(panel->Rectangle6()->isHidden()) << "nothing drawn for no comments";
    current().comments = {std::make_shared<comment>(), std::make_shared<comment>(), std::make_shared<comment>()};
    panel->loadComments(false);
    EXPECT_TRUE(current().comments.isEmpty());
    EXPECT_TRUE(shown().contains("No comments for spread 1"));
    drainEvents();
    EXPECT_EQ(proofing.http().requestCount(), 0);
}

TEST_F(FeedbackPanel, AnAddedCommentIsPostedAndFetchedBack)
{
    editor->setRightPanelState("feedback");
    ASSERT_TRUE(answered("galvogetcommentsUTC.php", 1));
    panel->TextFieldComment()->setText("Shall I crop it?");
    click(panel->ZSButtonPicture1());
    EXPECT_TRUE(panel->sending());
    EXPECT_FALSE(panel->ZSButtonPicture1()->isEnabled());
    EXPECT_FALSE(panel->ProgressWheel1()->isHidden());
    QTest::keyClick(panel->TextFieldComment(), Qt::Key_Return); // nothing while the post is out
    ASSERT_TRUE(answered("galvoinsertcomment.php", 1));
    ASSERT_TRUE(answered("galvogetcommentsUTC.php", 2)) << "fetched back with a forced load";
    EXPECT_TRUE(shown().contains("Shall I crop it?"));
    EXPECT_EQ(posts("galvoinsertcomment.php"), 1);
    const auto insert = postsTo("galvoinsertcomment.php")[0];
    EXPECT_EQ(insert.fieldNames(), (QList<QByteArray>{"albumid", "spreadnumber", "author", "commentstr"}));
    EXPECT_EQ(insert.field("author"), "P");
    EXPECT_TRUE(panel->TextFieldComment()->text().isEmpty());
    EXPECT_TRUE(panel->ProgressWheel1()->isHidden());
    EXPECT_TRUE(panel->ZSButtonPicture1()->isEnabled());
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(FeedbackPanel, AFailedPostKeepsTheTypedComment)
{
    panel->ccs = editor.get();
    struct Case {
        const char* name;
        QByteArray reply;
        QString message;
    } cases[] = {
        {"refused", "CommentId=", "It seems we couldn't post the comment on Galvo, please try again."},
        {"server text", "Database busy", "Database busy"},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        proofing.setReplyText("galvoinsertcomment.php", c.reply);
        panel->TextFieldComment()->setText("Keep me");
        QTest::keyClick(panel->TextFieldComment(), Qt::Key_Return);
        ASSERT_TRUE(answered("galvoinsertcomment.php", ++sent));
        EXPECT_EQ(answers.askedTexts(), QStringList{c.message});
        EXPECT_EQ(panel->TextFieldComment()->text(), "Keep me");
        EXPECT_TRUE(panel->ZSButtonPicture1()->isEnabled());
        EXPECT_TRUE(panel->ProgressWheel1()->isHidden());
        EXPECT_FALSE(panel->sending());
    }
    EXPECT_EQ(posts("galvogetcommentsUTC.php"), 0) << "no reload after a failure";
}

TEST_F(FeedbackPanel, ACommentNeedsTheAlbumTheSignInAndTheSpreadOnTheService)
{
    panel->ccs = editor.get();
    panel->TextFieldComment()->setText("add comment");
    click(panel->ZSButtonPicture1()); // the cue text, in any letter case, is not a comment
    EXPECT_TRUE(answers.asked().isEmpty());

    panel->TextFieldComment()->setText("Hello");
    album->GalvoAlbID = 0;
    click(panel->ZSButtonPicture1());
    album->GalvoAlbID = albumId;
    GalvoAccount::instance().galvoAuthed = false;
    click(panel->ZSButtonPicture1());
    GalvoAccount::instance().galvoAuthed = true;
    EXPECT_EQ(answers.askedTexts(), (QStringList{"You have not synced this album to Galvo yet.",
                                                 "You have not logged in to Galvo yet."}));

    // A spread the service does not know yet goes up first; the comment waits.
    answers.clear();
    SpreadPtr fresh = Spread::create();
    fresh->vqp = album.get();
    fresh->Order = 2;
    album->Spreads << fresh;
    editor->currentSpread = fresh;
    click(panel->ZSButtonPicture1());
    EXPECT_EQ(answers.askedTexts(), QStringList{"We are going to sync this Spread online first before you can comment."});
    ASSERT_TRUE(waitUntil([&] { return fresh->GalvoSpreadNumber() > 0; }));
    EXPECT_EQ(panel->TextFieldComment()->text(), "Hello");
    EXPECT_EQ(posts("galvoinsertcomment.php"), 0);
    EXPECT_EQ(postsTo("galvoupdatespreadimage.php").value(0).field("displayorder"), "3");
    EXPECT_TRUE(album->needsVQPuploaded);
}

TEST_F(FeedbackPanel, TheApprovalBoxAsksThenPosts)
{
    panel->ccs = editor.get();
    click(panel->VQCheckBox1());
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"We have not finished loading approval data yet, try again in a minute"});
    EXPECT_TRUE(panel->VQCheckBox1()->state()) << "left as the click put it";

    panel->loadComments(false);
    ASSERT_TRUE(answered("galvogetapproval.php", 1));
    ASSERT_TRUE(panel->VQCheckBox1()->state());

    // No: the box goes back and nothing is posted.
    answers.clear();
    answers.pushNo();
    click(panel->VQCheckBox1());
    EXPECT_EQ(answers.askedTexts(), QStringList{"This is usually done by your client.  Still want to continue?"});
    EXPECT_TRUE(panel->VQCheckBox1()->state());
    drainEvents();
    EXPECT_EQ(posts("galvoApproveAlbum.php"), 0);

    // Yes to withdrawing, then yes to approving again.
    answers.pushYes();
    click(panel->VQCheckBox1());
    ASSERT_TRUE(answered("galvoApproveAlbum.php", 1));
    EXPECT_EQ(postsTo("galvoApproveAlbum.php")[0].field("approved"), "0");
    EXPECT_EQ(panel->VQCheckBox1()->caption(), "Approve Album");
    EXPECT_FALSE(album->approval->approved);
    answers.pushYes();
    click(panel->VQCheckBox1());
    ASSERT_TRUE(answered("galvoApproveAlbum.php", 2));
    EXPECT_EQ(panel->VQCheckBox1()->caption(), "Album Approved!");
    EXPECT_EQ(postsTo("galvoApproveAlbum.php")[1].fieldNames(), (QList<QByteArray>{"albumid", "approved"}));
    EXPECT_FALSE(proofing.albums()[0].approvedUTC.isEmpty());

    // Signed out: the choice is kept, nothing is posted.
    answers.clear();
    answers.pushYes();
    GalvoAccount::instance().GalvoAdminId = 0;
    click(panel->VQCheckBox1());
    EXPECT_EQ(answers.askedTexts().value(1), "You have not logged in to Galvo yet.");
    EXPECT_FALSE(album->approval->approved);
    drainEvents();
    EXPECT_EQ(posts("galvoApproveAlbum.php"), 2);
}

TEST_F(FeedbackPanel, RepliesForAnAlbumNoLongerOpenChangeNothing)
{
    panel->ccs = editor.get();
    panel->loadComments(false); // comments and approval asked for the first album
    auto other = makeAlbum(-1, {-1});
    host.album = other.get();
    editor->currentSpread = other->Spreads[0];
    ASSERT_TRUE(answered("galvogetcommentsUTC.php", 1));
    ASSERT_TRUE(answered("galvogetapproval.php", 1));
    EXPECT_TRUE(album->Spreads[0]->comments.isEmpty());
    EXPECT_EQ(album->Spreads[0]->commentAGE, -1);
    EXPECT_FALSE(album->approval->approved) << "the fresh record of the first album stays unfilled";
    EXPECT_FALSE(panel->VQCheckBox1()->state());
}

// The same with the other album made in the very memory the first took once
// it was closed: its spreads bear the first one's numbers and its own
// approval is being asked for, yet nothing of the first one's replies
// reaches it.
TEST_F(FeedbackPanel, RepliesForAClosedAlbumNeverReachTheOneOpenedInItsMemory)
{
    panel->ccs = editor.get();
    panel->loadComments(false);
    editor->currentSpread.reset();
    FolvaneProject& next = anotherAlbumInItsPlace(*album);
    fill(next, albumId + 1, {first, second});
    next.approval = std::make_shared<Approval>();
    editor->currentSpread = next.Spreads[0];
    ASSERT_TRUE(answered("galvogetcommentsUTC.php", 1));
    ASSERT_TRUE(answered("galvogetapproval.php", 1));
    for (const SpreadPtr& spread : next.Spreads)
        EXPECT_TRUE(spread->comments.isEmpty());
    EXPECT_FALSE(next.approval->approved);
    EXPECT_FALSE(panel->VQCheckBox1()->state());
}

TEST_F(FeedbackPanel, ANewAlbumShowsNoneOfThePreviousAlbumsApproval)
{
    editor->setRightPanelState("feedback");
    ASSERT_TRUE(answered("galvogetcommentsUTC.php", 1));
    ASSERT_TRUE(panel->VQCheckBox1()->state()) << "album A is approved";
    panel->VQCheckBox1()->setCaption("Album Approved!"); // as after the photographer set it
    panel->TextFieldComment()->setText("for album A");

    // File > New: album B, never uploaded, opened on the feedback tab.
    auto fresh = makeAlbum(-1, {-1, -1});
    host.album = fresh.get();
    editor->LoadFolvaneProject();
    drainEvents();
    EXPECT_FALSE(panel->VQCheckBox1()->state());
    EXPECT_EQ(panel->VQCheckBox1()->caption(), "Album Approved");
    EXPECT_TRUE(panel->TextFieldComment()->text().isEmpty());
    EXPECT_EQ(posts("galvogetapproval.php"), 1) << "nothing is asked for an album never uploaded";
}

TEST_F(FeedbackPanel, ReadMarksGoOutOneAtATimeLastQueuedFirstAndNoneIsDropped)
{
    auto mark = [](Spread& spread, qint64 id, bool read) {
        auto c = std::make_shared<comment>();
        c->id = QString::number(id);
        c->readByP = read;
        c->markdirty = true;
        spread.comments << c;
    };
    mark(*album->Spreads[0], 11, true);
    mark(*album->Spreads[0], 12, false);
    mark(*album->Spreads[1], 21, true);
    panel->ccs = editor.get();
    panel->updateReadComments();
    EXPECT_EQ(panel->commentFormsToBePosted().waiting().size(), 2) << "one form is out";
    mark(*album->Spreads[1], 22, false);
    panel->updateReadComments(); // appended while the first post is out
    EXPECT_EQ(panel->commentFormsToBePosted().waiting().size(), 3);
    ASSERT_TRUE(answered("galvoMarkReadComments.php", 4));
    QList<QByteArray> order;
    for (const auto& r : postsTo("galvoMarkReadComments.php"))
        order << r.field("comments") + (r.field("read") == "yes" ? "+" : "-");
    EXPECT_EQ(order, (QList<QByteArray>{"21+", "22-", "12-", "11+"}));
    EXPECT_TRUE(panel->commentFormsToBePosted().waiting().isEmpty());
}

// A read mark Galvo did not take is told once and never shown as taken:
// turned away by a busy service it goes back on the comment; answered with
// an error page (Galvo may or may not have marked it) the spread's comments
// are fetched again and show what Galvo holds, and the lost mark is not sent
// again unasked.
TEST_F(FeedbackPanel, AReadMarkGalvoDidNotTakeIsToldAndShownAsGalvoHoldsIt)
{
    using Fault = FakeProofingServer::Fault;
    const struct {
        const char* name;
        Fault fault;
        QString message;
        int fetchedAgain;
    } cases[] = {
        {"turned away", Fault::TooMany,
         "Galvo did not mark the comment as read: the server is busy (HTTP status 429). It shows as it did before.", 0},
        {"an error page", Fault::ServerError,
         "Galvo did not say whether it marked the comment as read: the server answered with an error (HTTP status "
         "500). What Galvo holds is asked for again.",
         1},
    };
    panel->ccs = editor.get();
    auto shownComment = [&]() -> CommentPtr {
        for (const CommentPtr& c : current().comments)
            if (c && c->id == QString::number(tooDark))
                return c;
        return nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proofing.setFault("galvoMarkReadComments.php", c.fault);
        answers.clear();
        const int marks = posts("galvoMarkReadComments.php");
        const int fetches = posts("galvogetcommentsUTC.php");
        panel->loadComments(true); // the photographer looks at the spread
        ASSERT_TRUE(answered("galvoMarkReadComments.php", marks + 1));
        ASSERT_TRUE(answered("galvogetcommentsUTC.php", fetches + 1 + c.fetchedAgain));
        EXPECT_EQ(answers.askedTexts(), QStringList{c.message});
        ASSERT_TRUE(shownComment());
        EXPECT_FALSE(shownComment()->readByP) << "the comment is unread, as Galvo holds it";
        EXPECT_FALSE(shownComment()->markdirty);
        EXPECT_FALSE(readByAdmin(tooDark));
        EXPECT_EQ(posts("galvoMarkReadComments.php"), marks + 1) << "the mark is not sent again unasked";
        EXPECT_EQ(posts("galvogetcommentsUTC.php"), fetches + 1 + c.fetchedAgain);
    }
    // Galvo takes it: no word.
    proofing.setFault("galvoMarkReadComments.php", Fault::None);
    answers.clear();
    panel->loadComments(true);
    ASSERT_TRUE(waitUntil([&] { return readByAdmin(tooDark); }));
    ASSERT_TRUE(answered("galvoMarkReadComments.php", posts("galvoMarkReadComments.php")));
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(shownComment()->readByP);
}

TEST_F(FeedbackPanel, APagePointingElsewhereLoadsNothing)
{
    const QString remote = proofing.address();
    panel->HTMLViewer1()->LoadPage("<html><head><link rel='stylesheet' href='" + remote + "/style.css'></head><body>"
                                   "<img src='" + remote + "/pixel.png'><img src='//127.0.0.1/x.png'>"
                                   "<a href='" + remote + "/go'>go</a></body></html>",
                                   QString());
    drainEvents(40);
    EXPECT_EQ(proofing.http().requestCount(), 0);
    EXPECT_FALSE(panel->HTMLViewer1()->refused().isEmpty());
    EXPECT_FALSE(panel->HTMLViewer1()->openLinks());
}

TEST_F(FeedbackPanel, ShowFilenameFlipsTheEditorsFlagOnEachClick)
{
    editor->showFilename = false;
    click(panel->ShowFilename());
    EXPECT_TRUE(editor->showFilename);
    EXPECT_TRUE(panel->ShowFilename()->state());
    editor->showFilename = false; // the home screen switched the names off
    click(panel->ShowFilename());
    EXPECT_TRUE(editor->showFilename) << "the click flips the flag, whatever the box shows";
    EXPECT_FALSE(panel->ShowFilename()->state());
}

} // namespace

// A comment whose post went unanswered may be on Galvo: nothing is claimed,
// the spread's comments fetched again tell, and the typed comment stays only
// when it did not go, so that it is never posted twice unasked. A post that
// never reached Galvo keeps it at once.
TEST_F(FeedbackPanel, ACommentWhoseAnswerWasLostIsLookedForBeforeItIsSentAgain)
{
    panel->ccs = editor.get();
    using Fault = FakeProofingServer::Fault;
    const struct {
        const char* name;
        Fault fault;
        QStringList messages;
        bool went;     // Galvo holds it, and the field is emptied
        bool fetched;  // the spread's comments are fetched again
    } cases[] = {
        {"done, then cut", Fault::Cut,
         {"Galvo did not say whether it took your comment: the connection broke off before the whole reply came. The "
          "spread's comments are fetched again: if yours is among them, it went."},
         true, true},
        {"dropped before it was taken", Fault::Drop,
         {"Galvo did not say whether it took your comment: the server closed the connection without answering. The "
          "spread's comments are fetched again: if yours is among them, it went.",
          "Your comment is not among the spread's comments on Galvo, so it did not go: it stays in the field to send "
          "again."},
         false, true},
        {"busy", Fault::TooMany,
         {"The comment was not posted to Galvo: the server is busy (HTTP status 429). It stays in the field to send "
          "again."},
         false, false},
    };
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        const QString text = QString("Crop it, ") + c.name;
        const int fetches = posts("galvogetcommentsUTC.php");
        proofing.setFault("galvoinsertcomment.php", c.fault);
        panel->TextFieldComment()->setText(text);
        QTest::keyClick(panel->TextFieldComment(), Qt::Key_Return);
        ASSERT_TRUE(answered("galvoinsertcomment.php", ++sent));
        if (c.fetched) {
            ASSERT_TRUE(answered("galvogetcommentsUTC.php", fetches + 1));
        }
        ASSERT_TRUE(waitUntil([&] { return answers.askedTexts().size() == c.messages.size(); }));
        EXPECT_EQ(answers.askedTexts(), c.messages);
        int held = 0;
        for (const auto& comment : proofing.comments(albumId))
            held += comment.text == text ? 1 : 0;
        EXPECT_EQ(held, c.went ? 1 : 0);
        EXPECT_EQ(panel->TextFieldComment()->text(), c.went ? QString() : text);
        EXPECT_EQ(shown().contains(text), c.went);
        EXPECT_TRUE(panel->ZSButtonPicture1()->isEnabled());
        EXPECT_FALSE(panel->sending());
        proofing.setFault("galvoinsertcomment.php", Fault::None);
    }
}

// An approval whose answer was lost: the box shows what Galvo holds, asked
// again, not what was asked for.
TEST_F(FeedbackPanel, AnApprovalWhoseAnswerWasLostShowsWhatGalvoHolds)
{
    panel->ccs = editor.get();
    panel->loadComments(false);
    ASSERT_TRUE(answered("galvogetapproval.php", 1));
    ASSERT_TRUE(panel->VQCheckBox1()->state());
    proofing.setFault("galvoApproveAlbum.php", FakeProofingServer::Fault::Cut);
    answers.pushYes();
    click(panel->VQCheckBox1()); // withdraw: Galvo does it, its answer is cut
    ASSERT_TRUE(answered("galvoApproveAlbum.php", 1));
    ASSERT_TRUE(answered("galvogetapproval.php", 2));
    EXPECT_EQ(answers.askedTexts().value(1),
              "Galvo did not say whether it set the album's approval: the connection broke off before the whole reply "
              "came. The approval shown is asked of Galvo again.");
    EXPECT_FALSE(panel->VQCheckBox1()->state()) << "Galvo withdrew it";
    EXPECT_TRUE(proofing.albums()[0].approvedUTC.isEmpty());
}
