// The home screen's proofing notifications against the fake proofing
// service: the unread counts, the selected album's approval and comments,
// read marks from a click and the menu going out with the timer, the
// double-click to the spread, the two-minute cache and a late reply.
#include "support/Patience.h"
#include "albums/CCMyAlbums.h"
#include "albums/HomeScreenHost.h"
#include "albums/NotificationList.h"
#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/NetTestHelpers.h"
#include "prefs/Preferences.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingSetup.h"
#include "support/FakeProofingServer.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/WQListbox.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class StandInWindow : public HomeScreenHost {
public:
    FolvaneProject* openAlbum() const override { return current.get(); }
    void OpenRecentProject(const QString& path) override { current = std::make_shared<FolvaneProject>(path, true); }
    bool isRegistered() const override { return true; }
    void hideEditorFileNames() override {}
    void armEditorTip() override {}
    void showSpreadFeedback(qint64 order) override { feedbackSpreads << order; }
    std::shared_ptr<FolvaneProject> current;
    QList<qint64> feedbackSpreads;
};

class HomeNotificationsPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        proofing.pointProgramHere();
        const qint64 anna = proofing.addAccount("anna@studio.test", "secret", "Anna");
        albumId = proofing.addAlbum(anna, "Hill", "carl@client.test", "Carl", "rings");
        first = proofing.addSpread(albumId, 0);
        second = proofing.addSpread(albumId, 1);
        older = proofing.addComment(albumId, first, "C", "Too dark", "2024-03-01 10:00:00");
        newer = proofing.addComment(albumId, second, "C", "Lovely", "2024-03-02 10:00:00");
        proofing.addComment(albumId, second, "P", "Thanks", "2024-03-03 10:00:00", false, true);
        proofing.setApproval(albumId, "2024-03-04 10:00:00");
        proofing.setLastClientLogin(albumId, "2024-03-04 09:00:00");

        m_savedPrefs = appContext().prefs;
        appContext().prefs = &prefs;
        ProofingHost host;
        host.isOnline = [] { return true; };
        Proofing::install(host);
        GalvoAccount::instance().signOut();
        GalvoAccount::instance().GalvoAdminId = anna;
        GalvoAccount::instance().galvoAuthed = true;

        prefs.AddRecentProject(writeAlbum("Plain", -1, {}));
        prefs.AddRecentProject(writeAlbum("Hill", albumId, {first, second}));
        panel = std::make_unique<CCMyAlbums>();
        panel->nowSeconds = [this] { return now; };
        panel->setHost(&window);
        panel->loadAlbums();
        ASSERT_TRUE(waitUntil([this] { return !panel->albumsPending(); }));
    }
    void TearDown() override
    {
        panel.reset();
        GalvoAccount::instance().signOut();
        Proofing::uninstall();
        appContext().prefs = m_savedPrefs;
        for (const QString& line : proofing.settingsLines())
            qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
    }

    QString writeAlbum(const QString& name, qint64 id, const QList<qint64>& numbers)
    {
        FolvaneProject album;
        album.Name = name;
        album.setWidth(4000);
        album.setHeight(2000);
        album.GalvoAlbID = id;
        album.clientemail = QStringLiteral("carl@client.test");
        for (int i = 0; i < std::max<int>(1, numbers.size()); ++i) {
            SpreadPtr spread = Spread::create();
            spread->vqp = &album;
            spread->Order = i;
            spread->setGalvoSpreadNumber(numbers.value(i, -1));
            album.Spreads << spread;
        }
        QDir().mkpath(temp.path() + "/Albums");
        album.vqp = temp.path() + "/Albums/" + name + ".Folvane";
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < notes()->ListCount(); ++i)
            out << notes()->Cell(i);
        return out;
    }
    NotificationList* notes() const { return panel->ListboxAlbumGalvoNotifications(); }
    int posts(const char* script)
    {
        int n = 0;
        for (const auto& r : proofing.http().requests())
            n += r.path.endsWith(script) ? 1 : 0;
        return n;
    }
    qint64 unreadOf(qint64 id) const
    {
        for (const auto& u : panel->unreadComments)
            if (u.albumid == id)
                return u.numberOfUnread;
        return -1;
    }
    bool readByAdmin(qint64 commentId) const
    {
        for (const auto& c : proofing.comments(albumId))
            if (c.id == commentId)
                return c.readByAdmin;
        return false;
    }
    void select(const QString& name)
    {
        for (int i = 0; i < panel->ListboxMyAlbums()->count(); ++i)
            if (panel->ListboxMyAlbums()->item(i)->text() == name)
                panel->ListboxMyAlbums()->setCurrentRow(i);
    }

    FakeProofingServer proofing;
    TempHome temp;
    Preferences prefs;
    StandInWindow window;
    std::unique_ptr<CCMyAlbums> panel;
    ScriptedAnswers answers;
    qint64 albumId = 0, first = 0, second = 0, older = 0, newer = 0;
    double now = 10000;

private:
    Preferences* m_savedPrefs = nullptr;
};

const QStringList kHillRows{"Album Hill has been approved!", "carl@client.test has signed in to Galvorin", "Lovely",
                            "Too dark"};

} // namespace

TEST_F(HomeNotificationsPanel, SelectedAlbumShowsApprovalSignInAndClientComments)
{
    ASSERT_TRUE(waitUntil([&] { return unreadOf(albumId) == 2; }));
    ASSERT_EQ(panel->cp->Name, "Hill");
    EXPECT_EQ(panel->cp, panel->rowProject(0)) << "the card and its row share one album";
    ASSERT_TRUE(waitUntil([&] { return rows() == kHillRows; })) << rows().join('|').toStdString();
    EXPECT_EQ(tagComment(notes()->RowTag(2))->spreadOrder, 1);
    EXPECT_EQ(tagComment(notes()->RowTag(2)), panel->cp->Spreads[1]->comments[0]) << "the row holds the album's record";

    // Drawn: the unread icon and the text leave the background.
    QImage cell(353, 50, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&cell);
    notes()->paintCell(g, cell.rect(), 2);
    g.end();
    EXPECT_NE(cell.pixelColor(2, 1), QColor(0xF2, 0xF2, 0xF2)) << "separator line";
    int inked = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 5; y < 45; ++y)
            inked += cell.pixelColor(x, y) != QColor(0xF2, 0xF2, 0xF2) ? 1 : 0;
    EXPECT_GT(inked, 20) << "the unread icon";

    // Another album: the card says it is not on the service; back within two
    // minutes nothing is asked again.
    const int asked = posts("galvogetcommentsall.php");
    const std::shared_ptr<FolvaneProject> hill = panel->cp;
    EXPECT_EQ(hill->Spreads[0]->commentAGE, now);
    select("Plain");
    EXPECT_NE(panel->cp, hill);
    EXPECT_EQ(rows(), QStringList{"This album isn't synced to Galvorin yet..."});
    now += 119;
    select("Hill");
    EXPECT_EQ(panel->cp, hill);
    EXPECT_EQ(rows(), kHillRows);
    EXPECT_EQ(posts("galvogetcommentsall.php"), asked);
    select("Plain");
    now += 1;
    select("Hill");
    ASSERT_TRUE(waitUntil([&] { return posts("galvogetcommentsall.php") == asked + 1; }));
}

TEST_F(HomeNotificationsPanel, ClickAndMenuMarksGoOutWithTheTimer)
{
    ASSERT_TRUE(waitUntil([&] { return rows() == kHillRows && unreadOf(albumId) == 2; }));
    panel->ListboxAlbumGalvoNotifications_CellClick(3); // "Too dark"
    EXPECT_TRUE(tagComment(notes()->RowTag(3))->readByP);
    EXPECT_EQ(unreadOf(albumId), 1);
    EXPECT_TRUE(panel->TimerUpdateComments()->isActive());
    EXPECT_EQ(panel->TimerUpdateComments()->interval(), 1500);
    EXPECT_TRUE(panel->TimerUpdateComments()->isSingleShot());
    panel->ListboxAlbumGalvoNotifications_CellClick(0); // the approval row: nothing
    EXPECT_EQ(unreadOf(albumId), 1);
    ASSERT_TRUE(waitUntil([&] { return readByAdmin(older); }, Patience::kMs));
    EXPECT_FALSE(readByAdmin(newer));

    notes()->setCurrentRow(3);
    QMenu menu;
    panel->ListboxAlbumGalvoNotifications_ConstructContextualMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "Mark as unread");
    panel->ListboxAlbumGalvoNotifications_ContextualMenuAction(menu.actions()[0]);
    EXPECT_FALSE(tagComment(notes()->RowTag(3))->readByP);
    EXPECT_EQ(unreadOf(albumId), 2);
    panel->TimerUpdateComments_Action();
    ASSERT_TRUE(waitUntil([&] { return !readByAdmin(older) && !panel->markReadQueue().posting(); }));

    notes()->setCurrentRow(2);
    QMenu none;
    panel->ListboxAlbumGalvoNotifications_ConstructContextualMenu(&none); // an unread comment: no entry
    EXPECT_TRUE(none.actions().isEmpty());
}

TEST_F(HomeNotificationsPanel, DoubleClickOpensTheCommentedSpreadWithFeedback)
{
    ASSERT_TRUE(waitUntil([&] { return rows() == kHillRows; }));
    notes()->setCurrentRow(0);
    panel->ListboxAlbumGalvoNotifications_DoubleClick(); // not a comment
    EXPECT_TRUE(window.feedbackSpreads.isEmpty());
    notes()->setCurrentRow(2);
    panel->ListboxAlbumGalvoNotifications_DoubleClick();
    // Whether the album file opens is looked at beside the window first.
    ASSERT_TRUE(waitUntil([&] { return !window.feedbackSpreads.isEmpty(); }));
    EXPECT_EQ(window.feedbackSpreads, QList<qint64>{1});
    ASSERT_TRUE(window.current);
    EXPECT_EQ(window.current->Spreads[1]->comments.size(), 2) << "the fetched comments travel with the album";
}

TEST_F(HomeNotificationsPanel, LateRepliesForAnotherAlbumChangeNothing)
{
    ASSERT_TRUE(waitUntil([&] { return rows() == kHillRows; }));
    const std::shared_ptr<FolvaneProject> hill = panel->cp;
    select("Plain");
    const QString reply = "9<<divider>>2024-03-05 10:00:00<<divider>>C<<divider>>Late<<divider>>"
        + QString::number(first) + "<<divider>>0<<divider>>0<<endcomment>>album=" + QString::number(albumId);
    panel->SocketGalvoGetComments_Done(hill, reply);
    panel->SocketGalvoLoadApproval_Done(hill, "not approved<<endapproval>><<endlogin>>");
    EXPECT_EQ(hill->Spreads[0]->comments.size(), 1);
    EXPECT_EQ(hill->Spreads[0]->comments[0]->commentstr, "Too dark");
    EXPECT_TRUE(hill->approval->approved);
    EXPECT_EQ(rows(), QStringList{"This album isn't synced to Galvorin yet..."});
}

TEST_F(HomeNotificationsPanel, CommentsThatCouldNotBeFetchedAreNeverToldAsNone)
{
    ASSERT_TRUE(waitUntil([&] { return rows() == kHillRows; }));
    using Fault = FakeProofingServer::Fault;
    const struct {
        const char* name;
        Fault fault;
        QString why; // the failure row's second line
    } cases[] = {
        {"dropped", Fault::Drop, "The server closed the connection without answering"},
        {"garbled", Fault::Garbage, "The server's reply was garbled"},
        {"cut", Fault::Cut, "The connection broke off before the whole reply came"},
        {"empty", Fault::Empty, "The server sent an empty reply"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proofing.setFault("galvogetcommentsall.php", c.fault);
        panel->loadAlbums(); // the albums read afresh: no comments in memory
        const QStringList failed{"Album Hill has been approved!", "carl@client.test has signed in to Galvorin",
                                 "The comments could not be fetched"};
        ASSERT_TRUE(waitUntil([&] { return rows() == failed; })) << rows().join('|').toStdString();
        EXPECT_EQ(notes()->rowAt(2)->detail, c.why);
    }

    // The server gone: neither the approval nor the comments come.
    proofing.http().stop();
    panel->loadAlbums();
    ASSERT_TRUE(waitUntil([&] { return rows() == QStringList{"The comments could not be fetched"}; }))
        << rows().join('|').toStdString();
    EXPECT_EQ(notes()->rowAt(0)->detail, "The server could not be reached");
    EXPECT_TRUE(answers.asked().isEmpty()) << "the card tells it, not a box";
}

TEST_F(HomeNotificationsPanel, AnAccountThatCouldNotBeAskedForIsWhyTheCommentsAreUnknown)
{
    ASSERT_TRUE(waitUntil([&] { return rows() == kHillRows; }));
    prefs.setValue("galvoAdminEmail", "anna@studio.test");
    GalvoAccount::instance().signOut(); // the account is asked for again
    proofing.http().stop();
    panel->loadAlbums();
    // While the account is asked for, the card claims nothing; its failed
    // reply brings the cause.
    EXPECT_FALSE(rows().contains("No new comments"));
    GalvoAccount::instance().afterReply = [this] { panel->loadUnreadComments(); };
    ASSERT_TRUE(waitUntil([&] { return rows() == QStringList{"The comments could not be fetched"}; }))
        << rows().join('|').toStdString();
    EXPECT_EQ(notes()->rowAt(0)->detail, "The server could not be reached");
    GalvoAccount::instance().afterReply = {};
}

// An album the client has not commented on says so, also while the online
// test of the server's version file fails: that failure is the version
// file's, and the card names each fetch's own cause.
TEST_F(HomeNotificationsPanel, AnAlbumWithoutCommentsSaysSoWhateverTheVersionFileAnswers)
{
    const qint64 quiet = proofing.addAlbum(GalvoAccount::instance().GalvoAdminId, "Quiet", "kai@client.test");
    const qint64 spread = proofing.addSpread(quiet, 0);
    prefs.AddRecentProject(writeAlbum("Quiet", quiet, {spread}));
    ProofingHost host;
    host.isOnline = [] { return false; };
    host.offlineFailure = [] { return OnlineTest::Failure{"the server answered with an error (HTTP status 500)", true}; };
    Proofing::install(host);
    panel->loadAlbums();
    ASSERT_TRUE(waitUntil([this] { return !panel->albumsPending(); }));
    select("Quiet");
    ASSERT_TRUE(waitUntil([&] { return posts("galvogetcommentsall.php") >= 1 && !rows().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return rows() == QStringList{"No new comments"}; })) << rows().join('|').toStdString();
}

TEST_F(HomeNotificationsPanel, NoUnreadRequestWithoutASignIn)
{
    ASSERT_TRUE(waitUntil([&] { return posts("galvogetUnreadComments.php") == 1; }));
    GalvoAccount::instance().signOut();
    panel->loadUnreadComments();
    QTest::qWait(200);
    EXPECT_EQ(posts("galvogetUnreadComments.php"), 1);
}

// The server away while the home screen shows: the badges could not be had.
// Once it is back, the first reply that comes through (the card's comments
// of an album selected again) brings the badges too, as the card's list.
TEST_F(HomeNotificationsPanel, TheBadgesFollowTheServerBackWhileTheHomeScreenShows)
{
    ASSERT_TRUE(waitUntil([&] { return rows() == kHillRows && unreadOf(albumId) == 2; }));
    for (const char* script : {"galvogetUnreadComments.php", "galvogetcommentsall.php", "galvogetapproval.php"})
        proofing.setFault(script, FakeProofingServer::Fault::Drop);
    panel->unreadComments.clear();
    panel->loadAlbums(); // the list filled anew while the server is away
    ASSERT_TRUE(waitUntil([&] { return rows().contains("The comments could not be fetched"); }))
        << rows().join('|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return posts("galvogetUnreadComments.php") == 2; }));
    drainEvents();
    EXPECT_EQ(unreadOf(albumId), -1) << "no counts while the server is away";

    // Back: the photographer looks at another album and at this one again.
    for (const char* script : {"galvogetUnreadComments.php", "galvogetcommentsall.php", "galvogetapproval.php"})
        proofing.setFault(script, FakeProofingServer::Fault::None);
    select("Plain");
    now += 200;
    select("Hill");
    ASSERT_TRUE(waitUntil([&] { return rows() == kHillRows; })) << rows().join('|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return unreadOf(albumId) == 2; })) << "the row's badge counts the card's unread";
    EXPECT_EQ(posts("galvogetUnreadComments.php"), 3);
}

// A read mark Galvo did not take is never shown as taken: turned away (a
// busy service), the row and the badge go back and the photographer is told
// why; answered with an error page (Galvo may or may not have marked it),
// the album's comments and counts are asked for again and show what Galvo
// holds. Either way it is told once.
TEST_F(HomeNotificationsPanel, AMarkGalvoDidNotTakeIsNeverShownAsTaken)
{
    using Fault = FakeProofingServer::Fault;
    const struct {
        const char* name;
        Fault fault;
        QString message;
    } cases[] = {
        {"turned away", Fault::TooMany,
         "Galvo did not mark the comment as read: the server is busy (HTTP status 429). It shows as it did before."},
        {"an error page", Fault::ServerError,
         "Galvo did not say whether it marked the comment as read: the server answered with an error (HTTP status "
         "500). What Galvo holds is asked for again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitUntil([&] { return rows() == kHillRows && unreadOf(albumId) == 2; }));
        proofing.setFault("galvoMarkReadComments.php", c.fault);
        answers.clear();
        panel->ListboxAlbumGalvoNotifications_CellClick(3); // "Too dark"
        EXPECT_EQ(unreadOf(albumId), 1) << "shown at once";
        panel->TimerUpdateComments_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }, Patience::kMs));
        EXPECT_EQ(answers.askedTexts(), QStringList{c.message});
        ASSERT_TRUE(waitUntil([&] {
            const CommentPtr shown = tagComment(notes()->RowTag(3));
            return unreadOf(albumId) == 2 && shown && !shown->readByP && !panel->markReadQueue().posting();
        }));
        EXPECT_FALSE(readByAdmin(older)) << "Galvo keeps it unread";
        EXPECT_EQ(rows(), kHillRows);
        proofing.setFault("galvoMarkReadComments.php", Fault::None);
    }
    EXPECT_EQ(answers.askedTexts().size(), 1) << "told once";
}
