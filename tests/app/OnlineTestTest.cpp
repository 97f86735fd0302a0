#include "app/OnlineTest.h"
#include "app/VersionText.h"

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

class OnlineTestTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("FOLVANE_SETTING_SERVERADDRESS", "https://maker.test"); }
    void TearDown() override { qunsetenv("FOLVANE_SETTING_SERVERADDRESS"); }

    QString reply;
    int requests = 0;
    QString lastUrl;
    qint64 now = 0;     // fake clock, microseconds
    int pumped = 0;
    OnlineTest test{[this](const QString& url, int timeout) {
                        ++requests;
                        lastUrl = url;
                        EXPECT_EQ(timeout, 4);
                        return reply;
                    },
                    [this](int ms) { ++pumped; now += ms * 1000; }, [this] { return now; }};
};

TEST_F(OnlineTestTest, SuccessIsRememberedUntilForcedOrFailed)
{
    reply = "majorversion=2<newItem>minorversion=1";
    EXPECT_TRUE(test.IsOnline(false));
    EXPECT_EQ(lastUrl, "https://maker.test/crm_scripts/folvane/v2/softwareupdate.txt");
    EXPECT_EQ(pumped, 0); // a reply ends the wait at once
    reply.clear();
    EXPECT_TRUE(test.IsOnline(false));
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(test.IsOnline(true));
    EXPECT_EQ(requests, 2);
    EXPECT_FALSE(test.IsOnline(false));
    EXPECT_EQ(requests, 3);
}

TEST_F(OnlineTestTest, EmptyReplyWaitsOutFourSecondsWhilePumpingEvents)
{
    EXPECT_FALSE(test.IsOnline(false));
    EXPECT_EQ(pumped, 400);
    EXPECT_GE(now, 4000000);
}

TEST_F(OnlineTestTest, ZeroOrMissingMajorVersionIsOffline)
{
    for (const char* text : {"majorversion=0", "minorversion=3", "<html>oops</html>"}) {
        reply = text;
        EXPECT_FALSE(test.IsOnline(true)) << text;
    }
}

TEST(OnlineTestReentry, AnEventPumpedByTheWaitCannotStartASecondTest)
{
    qputenv("FOLVANE_SETTING_SERVERADDRESS", "https://maker.test");
    int requests = 0;
    qint64 now = 0;
    bool nestedAnswer = true;
    OnlineTest* self = nullptr;
    OnlineTest test([&](const QString&, int) { ++requests; return QString(); },
                    [&](int ms) {
                        now += ms * 1000;
                        nestedAnswer = self->IsOnline(true); // a timer asking again
                    },
                    [&] { return now; });
    self = &test;
    EXPECT_FALSE(test.IsOnline(false));
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(nestedAnswer);
    qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
}
