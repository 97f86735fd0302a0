// Requests nobody waits for when the program quits: a fire-and-forget post
// and a walk whose album was closed. Each test ends its own application
// object without running its event loop again, as a quit right after a save
// does, so this file brings its own main.
#include "ProofingTestSupport.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QPointer>

#include <optional>

namespace {

// The application object of one test; it goes before the test checks.
class OwnApplication {
public:
    OwnApplication() { m_app.emplace(m_argc, m_argv); }
    void quit() { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "quit_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::optional<QApplication> m_app;
};

class AtQuit : public ProofingTest {
protected:
    // Set up after the application object exists, torn down before it goes.
    void SetUp() override {}
    void TearDown() override {}
    void begin() { ProofingTest::SetUp(); }
    void quit()
    {
        ProofingTest::TearDown();
        app.quit();
    }
    OwnApplication app; // before the fixture's server, so it goes first
};

TEST_F(AtQuit, ADroppedClientIsDeletedOnceItsRequestHasGoneOutInFull)
{
    begin();
    // Still running when the application goes.
    server.setReply("/slow", Reply::drip("stored", 100));
    QPointer<HttpCURLSMBS> client = new HttpCURLSMBS;
    client->SetFormData(FormFields{{QStringLiteral("albumid"), 1}});
    client->postAsync(server.url(QStringLiteral("/slow")), 10);
    client->dropWhenDone();
    quit();
    EXPECT_TRUE(client.isNull());
    EXPECT_EQ(HttpCURLSMBS::droppedClientCount(), 0);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(server.waitForClosedConnections(1)) << "the transfer ran to its end";
}

TEST_F(AtQuit, FireAndForgetPostsAndAClosedAlbumsWalkLeaveNothingBehind)
{
    begin();
    server.setReply("/crm_scripts/galvo/galvodeletespread.php", Reply::drip("ok", 100));
    server.setReply("/crm_scripts/galvo/galvoupdatespreadimage.php", Reply::drip("SpreadNumber=1", 20));
    auto cleaned = linkedAlbum({412});
    cleaned->cleanupGalvoSpreads(QStringLiteral("412"));
    auto walked = linkedAlbum({-1, -1});
    walked->SmartGalvoSynch(); // the first spread's picture goes up
    ASSERT_TRUE(server.waitForRequests(2));
    walked.reset(); // the album closes during the walk
    EXPECT_EQ(HttpCURLSMBS::droppedClientCount(), 2);
    quit();
    EXPECT_EQ(HttpCURLSMBS::droppedClientCount(), 0);
    EXPECT_EQ(server.requestCount(), 2) << "the closed album's walk took no further step";
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TempHome home;
    return RUN_ALL_TESTS();
}
