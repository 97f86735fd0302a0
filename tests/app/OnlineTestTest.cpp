#include "app/OnlineTest.h"
#include "app/VersionText.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <limits>

TEST(VersionTextTest, FirstQualifyingItemGivesTheNumber)
{
    using SoftwareUpdate::getVersionOnline;
    EXPECT_EQ(getVersionOnline("majorversion", "majorversion=2<newItem>minorversion=1"), 2);
    EXPECT_EQ(getVersionOnline("MajorVersion", "x<newItem>majorversion=a=b<newItem>majorversion=3.9abc"), 3);
    EXPECT_EQ(getVersionOnline("majorversion", "majorversionforreal=5"), 5); // contains the key
    EXPECT_EQ(getVersionOnline("majorversion", "minorversion=4"), 0);
    EXPECT_EQ(getVersionOnline("majorversion", ""), 0);
}

// Found by fuzzing: a number beyond an int's range was converted out of range
// (undefined; in practice a negative number, so a server answering a huge
// major version counted as offline).
TEST(VersionTextTest, NumbersBeyondAnIntAreHeldAtItsEnds)
{
    using SoftwareUpdate::getVersionOnline;
    EXPECT_EQ(getVersionOnline("majorversion", "majorversion=3000000000"), std::numeric_limits<int>::max());
    EXPECT_EQ(getVersionOnline("majorversion", "majorversion=2e55"), std::numeric_limits<int>::max());
    EXPECT_EQ(getVersionOnline("majorversion", "majorversion=-1e300"), std::numeric_limits<int>::min());
    EXPECT_EQ(getVersionOnline("majorversion", "majorversion=2147483647.9"), std::numeric_limits<int>::max());
}

// The server is a list of pending requests the test answers when it likes.
class OnlineTestTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("FOLVANE_SETTING_SERVERADDRESS", "https://maker.test/"); }
    void TearDown() override { qunsetenv("FOLVANE_SETTING_SERVERADDRESS"); }

    void answerAll(const QString& body)
    {
        const QList<OnlineTest::Reply> replies = std::exchange(pending, {});
        for (const OnlineTest::Reply& reply : replies)
            reply(body, {});
    }
    // Asks and records every answer given.
    void ask(bool force, QObject* context = nullptr)
    {
        test.ask(force, context, [this](bool online) { answers << online; });
    }

    QList<OnlineTest::Reply> pending;
    QStringList urls;
    QList<bool> answers;
    qint64 now = 0; // the test's clock, moved by hand
    OnlineTest test{[this](const QString& url, int timeout, OnlineTest::Reply reply) {
                        urls << url;
                        EXPECT_EQ(timeout, 4);
                        pending << std::move(reply);
                    },
                    [this] { return now; }};
};

TEST_F(OnlineTestTest, AnswersComeWhenTheServerRepliesAndAreRemembered)
{
    ask(false);
    EXPECT_TRUE(answers.isEmpty()); // nobody waits for the reply
    ask(false);                     // shares the running test
    ASSERT_EQ(urls, QStringList{"https://maker.test/crm_scripts/folvane/v2/softwareupdate.txt"});
    answerAll("majorversion=2<newItem>minorversion=1");
    EXPECT_EQ(answers, (QList<bool>{true, true}));
    ask(false);
    EXPECT_EQ(answers.size(), 3);
    EXPECT_TRUE(answers.last());
    EXPECT_EQ(urls.size(), 1);
}

// A failure answers the questions of one burst; once it has stood its
// moment the next unforced question tests again, so a server that is back is
// found without waiting for the main window's periodic test.
TEST_F(OnlineTestTest, AFailureStandsForAMomentThenTheNextQuestionTestsAgain)
{
    ask(false);
    answerAll(QString()); // no reply, a time-out, an HTTP error
    ask(false);
    ask(false);
    EXPECT_EQ(answers, (QList<bool>{false, false, false}));
    EXPECT_EQ(urls.size(), 1) << "a burst of questions makes one request";
    EXPECT_FALSE(test.IsOnline(false)); // at once: nothing pending to wait for
    EXPECT_EQ(urls.size(), 1);

    now += OnlineTest::kFailureStandsMs - 1;
    ask(false);
    EXPECT_EQ(urls.size(), 1);
    now += 1;
    ask(false); // the server is asked again
    ask(false); // and the question shares that test
    EXPECT_EQ(urls.size(), 2);
    EXPECT_EQ(answers.size(), 4);
    answerAll("majorversion=3");
    EXPECT_EQ(answers, (QList<bool>{false, false, false, false, true, true}));

    // A success stands however long, until a forced test replaces it.
    now += 1000 * OnlineTest::kFailureStandsMs;
    ask(false);
    EXPECT_EQ(urls.size(), 2);
    EXPECT_TRUE(answers.last());
    ask(true); // the main window's periodic test
    ask(false); // the remembered success still stands while it runs
    EXPECT_TRUE(answers.last());
    answerAll("majorversion=0");
    EXPECT_FALSE(test.onlineAmI());
    ask(false); // a fresh failure stands its moment again
    EXPECT_EQ(urls.size(), 3);
}

TEST_F(OnlineTestTest, NoServerAddressIsOfflineAtOnceWithoutARequest)
{
    for (const char* address : {"", "  ", "/"}) {
        qputenv("FOLVANE_SETTING_SERVERADDRESS", address);
        answers.clear();
        ask(false);
        ask(true);
        EXPECT_EQ(answers, (QList<bool>{false, false})) << address;
        EXPECT_FALSE(test.IsOnline(true));
    }
    EXPECT_TRUE(urls.isEmpty());
}

TEST_F(OnlineTestTest, ZeroOrMissingMajorVersionIsOffline)
{
    for (const char* text : {"majorversion=0", "minorversion=3", "<html>oops</html>"}) {
        ask(true);
        answerAll(text);
        EXPECT_FALSE(answers.last()) << text;
    }
}

TEST_F(OnlineTestTest, ACallerThatHasGoneGetsNoAnswer)
{
    auto* panel = new QObject;
    ask(false, panel);
    delete panel;
    answerAll("majorversion=2");
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_TRUE(test.onlineAmI());
}

// A reply that comes after the test has gone (the program ending) reaches
// nothing.
TEST_F(OnlineTestTest, AReplyAfterTheTestHasGoneIsDropped)
{
    OnlineTest::Reply late;
    {
        OnlineTest gone([&late](const QString&, int, OnlineTest::Reply reply) { late = std::move(reply); });
        gone.ask(false, nullptr, [](bool) { ADD_FAILURE() << "answered after the end"; });
    }
    ASSERT_TRUE(late);
    late("majorversion=2", {});
}

// A caller that needs the answer before it goes on waits with its events
// running: a timer fires meanwhile, and its own question shares the test.
TEST_F(OnlineTestTest, AWaitingCallerKeepsEventsRunning)
{
    bool timerRan = false;
    QTimer::singleShot(0, [&] {
        timerRan = true;
        ask(false);
        answerAll("majorversion=2");
    });
    EXPECT_TRUE(test.IsOnline(false));
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_EQ(urls.size(), 1);
}
