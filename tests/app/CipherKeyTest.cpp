#include "app/CipherKey.h"
#include "app/PasswordCipher.h"
#include "app/SettingsSource.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <mutex>

using Globals::PWencryption;
using Globals::PWreencipher;

namespace {
int modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QByteArray shippedKey()
{
    return SettingsSource::instance().value("passwordCipherKey").toUtf8();
}

// A keyring that answers at once from memory.
class MemoryKeyring : public SecretKeyring {
public:
    QHash<QString, QByteArray> entries;
    int writes = 0;
    Reply read(const QString& name) override
    {
        if (!entries.contains(name))
            return {Outcome::NotFound, {}};
        return {Outcome::Found, entries.value(name)};
    }
    bool write(const QString& name, const QByteArray& secret) override
    {
        entries.insert(name, secret);
        ++writes;
        return true;
    }
};

// A keyring that never answers (a locked or hung keyring service) until the
// test lets it go.
class SilentKeyring : public SecretKeyring {
public:
    Reply read(const QString&) override
    {
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [this] { return m_free; });
        return {};
    }
    bool write(const QString&, const QByteArray&) override { return false; }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_free = true;
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_free = false;
};
} // namespace

class CipherKeyTest : public ::testing::Test {
protected:
    CipherKeyTest() { CipherKey::setKeyring(nullptr); }
    ~CipherKeyTest() override
    {
        CipherKey::setKeyring(nullptr);
        CipherKey::setKeyringTimeLimit(std::chrono::seconds(3));
    }
    QByteArray keyFileText() const
    {
        QFile f(CipherKey::keyFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TempHome home;
};

TEST_F(CipherKeyTest, EachInstallationEnciphersUnderItsOwnKey)
{
    const QString stored = PWencryption("hunter22", "encrypt");
    EXPECT_EQ(PWencryption(stored, "decrypt"), "hunter22");
    EXPECT_NE(PWencryption(stored, "decrypt", shippedKey()), "hunter22"); // not the key every copy ships with

    TempHome otherInstallation;
    EXPECT_NE(PWencryption(stored, "decrypt"), "hunter22");
}

TEST_F(CipherKeyTest, WithoutAKeyringTheKeyIsAPrivateFileThatLastsFromRunToRun)
{
    const QByteArray key = CipherKey::current();
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(keyFileText(), key.toHex() + '\n');
    EXPECT_EQ(modeOf(CipherKey::keyFilePath()), 0600);
    EXPECT_EQ(modeOf(home.folvaneConfigDir()), 0700);

    CipherKey::setKeyring(nullptr); // a new run
    EXPECT_EQ(CipherKey::current(), key);
}

TEST_F(CipherKeyTest, AKeyringThatAnswersKeepsTheKeyAndNoFileIsWritten)
{
    auto keyring = std::make_shared<MemoryKeyring>();
    CipherKey::setKeyring(keyring);
    const QByteArray key = CipherKey::current();
    EXPECT_EQ(keyring->entries.value("passwordCipherKey"), key.toHex());
    EXPECT_FALSE(QFileInfo::exists(CipherKey::keyFilePath()));

    CipherKey::setKeyring(keyring); // a new run
    EXPECT_EQ(CipherKey::current(), key);
    EXPECT_EQ(keyring->writes, 1);
}

TEST_F(CipherKeyTest, AKeyringThatNeverAnswersCannotHoldTheLookUp)
{
    auto keyring = std::make_shared<SilentKeyring>();
    CipherKey::setKeyring(keyring);
    CipherKey::setKeyringTimeLimit(std::chrono::milliseconds(100));
    const QByteArray key = CipherKey::current(); // returns: the key goes to the file
    EXPECT_EQ(keyFileText(), key.toHex() + '\n');
    EXPECT_EQ(modeOf(CipherKey::keyFilePath()), 0600);
    keyring->release();
}

TEST_F(CipherKeyTest, ValuesStoredUnderEarlierKeysStillOpenAndAreRenewedUnderTheCurrentOne)
{
    // A run without keyring keeps its key in the file.
    const QString underFileKey = PWencryption("token-from-a-run-without-keyring", "encrypt");
    const QString underShippedKey = PWencryption("pa55 word", "encrypt", shippedKey());
    const QString underForeignKey = PWencryption("someone else's", "encrypt", "another-installation");

    // The keyring answers but holds nothing: the file's key stays the one key.
    auto empty = std::make_shared<MemoryKeyring>();
    CipherKey::setKeyring(empty);
    EXPECT_EQ(PWreencipher(underFileKey), std::nullopt);
    EXPECT_EQ(empty->writes, 0);

    // The keyring holds a key (made in another run): it is the current one.
    auto holding = std::make_shared<MemoryKeyring>();
    holding->entries.insert("passwordCipherKey", QByteArray(64, 'b'));
    CipherKey::setKeyring(holding);
    ASSERT_EQ(CipherKey::current(), QByteArray::fromHex(QByteArray(64, 'b')));

    const struct {
        const char* what;
        QString stored;
        QString plain;
    } earlier[] = {
        {"shipped key", underShippedKey, "pa55 word"},
        {"key file of a run without keyring", underFileKey, "token-from-a-run-without-keyring"},
    };
    for (const auto& c : earlier) {
        EXPECT_EQ(PWencryption(c.stored, "decrypt"), c.plain) << c.what;
        const std::optional<QString> renewed = PWreencipher(c.stored);
        ASSERT_TRUE(renewed) << c.what;
        EXPECT_EQ(PWencryption(*renewed, "decrypt", CipherKey::current()), c.plain) << c.what;
        EXPECT_EQ(PWreencipher(*renewed), std::nullopt) << c.what; // renewed once
    }

    EXPECT_EQ(PWreencipher(underForeignKey), std::nullopt);
    EXPECT_NE(PWencryption(underForeignKey, "decrypt"), "someone else's");
    EXPECT_EQ(PWreencipher(""), std::nullopt);
    EXPECT_EQ(PWreencipher("plain-token-of-an-old-version"), std::nullopt);
}
