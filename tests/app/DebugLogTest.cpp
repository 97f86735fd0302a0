#include "app/DebugLog.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}
} // namespace

class DebugLogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        DebugLog::setFile({});
        DebugLog::installAlbumName({});
    }
    TempHome home;
};

TEST_F(DebugLogTest, WritesNothingBeforeTheFileIsKnown)
{
    DebugLog::setFile({});
    DebugLog::ZSSaveDebugLog("App.open");
    EXPECT_TRUE(QDir(home.path()).entryList({"debuglogfile.txt"}).isEmpty());
}

TEST_F(DebugLogTest, AppendsRecordsWithAlbumNameAndTimeStamp)
{
    const QString path = home.path() + "/debuglogfile.txt";
    DebugLog::setFile(path);
    DebugLog::ZSSaveDebugLog("App.open");
    DebugLog::installAlbumName([] { return QStringLiteral("Smith Wedding"); });
    DebugLog::ZSSaveDebugLog("undo Add item to spread");
    DebugLog::ZSSaveDebugLog("two\nlines");

    const QStringList lines = linesOf(path);
    ASSERT_EQ(lines.size(), 4);
    const QRegularExpression first(R"(^ , \d{4}-\d\d-\d\d \d\d:\d\d:\d\d , App\.open$)");
    EXPECT_TRUE(first.match(lines[0]).hasMatch()) << lines[0].toStdString();
    const QRegularExpression second(R"(^Smith Wedding , \d{4}-\d\d-\d\d \d\d:\d\d:\d\d , undo Add item to spread$)");
    EXPECT_TRUE(second.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(lines[3], "lines");
}

// A worker (a thumbnail's damaged-photo warning) writes while the album
// changes where it lives: the worker never reads the album, it takes the name
// last published there, and each record carries a whole name.
TEST_F(DebugLogTest, AWorkersRecordTakesThePublishedNameAndNeverReadsTheAlbum)
{
    const QString path = home.path() + "/debuglogfile.txt";
    DebugLog::setFile(path);
    const std::thread::id owner = std::this_thread::get_id();
    std::atomic<int> readsElsewhere{0};
    QString album = QStringLiteral("Smith Wedding"); // this thread's own
    DebugLog::installAlbumName([&] {
        if (std::this_thread::get_id() != owner)
            ++readsElsewhere;
        return album;
    });
    const auto logOnAWorker = [](const char* message) {
        std::thread([message] { DebugLog::ZSSaveDebugLog(message); }).join();
    };

    logOnAWorker("first");
    album = QStringLiteral("Jones Portraits"); // not yet published
    logOnAWorker("second");
    DebugLog::publishAlbumName();
    logOnAWorker("third");

    // A worker writing on while the album is replaced again and again.
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop)
            DebugLog::ZSSaveDebugLog(QStringLiteral("photo damaged"));
    });
    for (int i = 0; i < 2000; ++i) {
        album = i % 2 ? QStringLiteral("Jones Portraits") : QStringLiteral("Brown Family Reunion %1").arg(i);
        DebugLog::publishAlbumName();
    }
    stop = true;
    worker.join();

    EXPECT_EQ(readsElsewhere, 0);
    const QStringList lines = linesOf(path);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Smith Wedding , ") && lines[0].endsWith(" , first")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Smith Wedding , ") && lines[1].endsWith(" , second")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("Jones Portraits , ") && lines[2].endsWith(" , third")) << lines[2].toStdString();
    const QRegularExpression whole(R"(^(Jones Portraits|Brown Family Reunion \d+) , \d{4}-\d\d-\d\d \d\d:\d\d:\d\d , photo damaged$)");
    for (qsizetype i = 3; i < lines.size(); ++i)
        ASSERT_TRUE(whole.match(lines[i]).hasMatch()) << lines[i].toStdString();
}

TEST_F(DebugLogTest, ReadOnlyFolderIsSilentlyIgnored)
{
    const QString dir = home.path() + "/ro";
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    DebugLog::setFile(dir + "/debuglogfile.txt");
    DebugLog::ZSSaveDebugLog("App.open");
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    EXPECT_FALSE(QFile::exists(dir + "/debuglogfile.txt"));
}

TEST_F(DebugLogTest, SecretSettingsNeverReachTheLog)
{
    const QString path = home.path() + "/debuglogfile.txt";
    DebugLog::setFile(path);
    const struct {
        const char* variable;
        const char* value;
    } secrets[] = {
        {"FOLVANE_SETTING_RELAYACCESSVALUE", "qwertyuiop"},
        {"FOLVANE_SETTING_SUPPORTMAILUSER", "mailer@maker.test"},
        {"FOLVANE_SETTING_SUPPORTMAILPASSWORD", "s3cret-Mail-pw"},
    };
    for (const auto& s : secrets)
        qputenv(s.variable, s.value);
    DebugLog::ZSSaveDebugLog("relay said no to qwertyuiop");
    DebugLog::ZSSaveDebugLog("535 login for mailer@maker.test with s3cret-Mail-pw refused");
    for (const auto& s : secrets)
        qunsetenv(s.variable);

    const QStringList lines = linesOf(path);
    ASSERT_EQ(lines.size(), 2);
    for (const auto& s : secrets)
        EXPECT_FALSE(lines.join('\n').contains(s.value)) << s.variable;
    EXPECT_TRUE(lines[0].endsWith("relay said no to [removed]"));
    EXPECT_TRUE(lines[1].endsWith("535 login for [removed] with [removed] refused"));
}

TEST_F(DebugLogTest, TheLogIsPrivateToTheUser)
{
    const QString path = home.path() + "/debuglogfile.txt";
    DebugLog::setFile(path);
    DebugLog::ZSSaveDebugLog("App.open");
    struct stat info {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}
