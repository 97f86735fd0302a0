#include "app/CipherKey.h"
#include "app/ThreadStart.h"

#include "app/Exceptions.h"
#include "app/ProgramFolder.h"
#include "app/SecretFolder.h"
#include "app/SettingsSource.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryFile>

#include <openssl/rand.h>

#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {
constexpr int kKeyBytes = 32;
constexpr qint64 kKeyFileMaxBytes = 256;
const QString kKeyringEntry = QStringLiteral("passwordCipherKey");

struct State {
    QMutex mutex;
    std::shared_ptr<SecretKeyring> keyring;
    std::chrono::milliseconds limit{3000};
    QString folder; // the program folder the keys below belong to
    bool resolved = false;
    QByteArray current;
    QByteArray other; // the other store's key, when both hold one
    // The key file of a program folder that is not private, read only: it
    // still opens what was stored under it, and new secrets get another.
    QByteArray leftBehind;
};

State& state()
{
    static State s;
    return s;
}

// Keys are kept as 64 hexadecimal digits.
QByteArray keyFromText(const QByteArray& text)
{
    const QByteArray digits = text.trimmed();
    if (digits.size() != 2 * kKeyBytes)
        return {};
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return QByteArray::fromHex(digits);
}

QByteArray randomKey()
{
    QByteArray key(kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1)
        throw RuntimeException(QStringLiteral("No random bytes for the password cipher key."));
    return key;
}

QByteArray readKeyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return keyFromText(file.read(kKeyFileMaxBytes));
}

// Writes a new key file with mode 0600. The key is in the file before the
// file takes its name, so no start ever finds the name holding half a key;
// a valid key file that appeared in the meantime (another start of the
// program) wins: its key is returned.
QByteArray storeInKeyFile(const QString& path, const QByteArray& key)
{
    const QByteArray text = key.toHex() + '\n';
    const QFileInfo target(path);
    QTemporaryFile written(target.absolutePath() + QStringLiteral("/.cipher.key.XXXXXX"));
    written.setAutoRemove(true);
    if (!written.open() || !written.setPermissions(ProgramFolder::kPrivateFile) || written.write(text) != text.size()
        || !written.flush())
        return {};
    const QByteArray from = QFile::encodeName(written.fileName());
    const QByteArray to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) == 0)
        return key;
    if (const QByteArray existing = readKeyFile(path); !existing.isEmpty())
        return existing;
    // Something unreadable holds the name: no key of any use is in it.
    if (::rename(from.constData(), to.constData()) != 0)
        return {};
    written.setAutoRemove(false); // it is the key file now
    return key;
}

struct KeyringAnswer {
    SecretKeyring::Outcome outcome = SecretKeyring::Outcome::Unavailable;
    QByteArray key;
};

// Runs on a thread of its own: reads the key from the keyring, and puts a
// new one there when the keyring answers but holds none and no key file
// exists (a key file is never duplicated into a second key).
KeyringAnswer askKeyring(SecretKeyring& keyring, bool keyFileExists)
{
    const SecretKeyring::Reply reply = keyring.read(kKeyringEntry);
    if (reply.outcome == SecretKeyring::Outcome::Found) {
        const QByteArray key = keyFromText(reply.secret);
        if (key.isEmpty())
            return {}; // an entry of no use: leave it, keep the key elsewhere
        return {SecretKeyring::Outcome::Found, key};
    }
    if (reply.outcome == SecretKeyring::Outcome::NotFound && !keyFileExists) {
        const QByteArray key = randomKey();
        if (keyring.write(kKeyringEntry, key.toHex()))
            return {SecretKeyring::Outcome::Found, key};
    }
    return {reply.outcome, {}};
}

// The keyring's answer, or Unavailable when it does not come within the
// limit. The thread is left to end on its own.
KeyringAnswer askKeyringWithin(std::shared_ptr<SecretKeyring> keyring, bool keyFileExists,
                               std::chrono::milliseconds limit)
{
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        KeyringAnswer answer;
    };
    auto shared = std::make_shared<Shared>();
    ThreadStart::detached([shared, keyring = std::move(keyring), keyFileExists] {
        KeyringAnswer answer;
        try {
            answer = askKeyring(*keyring, keyFileExists);
        } catch (...) {
        }
        std::lock_guard lock(shared->mutex);
        shared->answer = answer;
        shared->finished = true;
        shared->done.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    if (!shared->done.wait_for(lock, limit, [&] { return shared->finished; }))
        return {};
    return shared->answer;
}

void resolve(State& s, const QString& folder)
{
    s.folder = folder;
    s.resolved = true;
    s.current.clear();
    s.other.clear();
    s.leftBehind.clear();
    if (folder.isEmpty())
        return;
    const SecretFolder::Place place = SecretFolder::find();
    if (place.apart) {
        s.leftBehind = readKeyFile(folder + QStringLiteral("/cipher.key"));
        // Nowhere safe for a key file: only the keyring may keep one.
        if (place.folder.isEmpty() && !s.keyring)
            return;
    }
    const QString file = place.folder.isEmpty() ? QString() : place.folder + QStringLiteral("/cipher.key");
    const QByteArray fileKey = file.isEmpty() ? QByteArray() : readKeyFile(file);

    KeyringAnswer keyring;
    if (s.keyring)
        keyring = askKeyringWithin(s.keyring, QFileInfo::exists(file), s.limit);
    if (keyring.outcome == SecretKeyring::Outcome::Found) {
        s.current = keyring.key;
        s.other = fileKey;
        return;
    }
    if (!fileKey.isEmpty()) {
        s.current = fileKey;
        return;
    }
    if (file.isEmpty() || !ProgramFolder::makePrivateFolder(place.folder))
        return;
    s.current = storeInKeyFile(file, randomKey());
}

// The keys of the program folder in use (tests move the home between runs).
State& resolved(State& s)
{
    const QString folder = ProgramFolder::path();
    if (!s.resolved || s.folder != folder)
        resolve(s, folder);
    return s;
}
} // namespace

namespace CipherKey {

QString keyFilePath()
{
    const QString folder = SecretFolder::find().folder;
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/cipher.key");
}

void setKeyring(std::shared_ptr<SecretKeyring> keyring)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.keyring = std::move(keyring);
    s.resolved = false;
}

void setKeyringTimeLimit(std::chrono::milliseconds limit)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.limit = limit;
}

QByteArray current()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    const QByteArray key = resolved(s).current;
    if (key.isEmpty()) {
        const SecretFolder::Place place = SecretFolder::find();
        const QString file = place.folder.isEmpty() ? QString() : place.folder + QStringLiteral("/cipher.key");
        const QString why = !place.problem.isEmpty() ? place.problem : place.why;
        throw IOException(QStringLiteral("the password cipher key can be kept neither in the keyring nor in ")
                          + (file.isEmpty() ? QStringLiteral("a folder private to you") : file)
                          + (file.isEmpty() && !why.isEmpty() ? QStringLiteral(" (") + why + QLatin1Char(')')
                                                              : QString()));
    }
    return key;
}

QList<QByteArray> earlier()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    const State& r = resolved(s);
    QList<QByteArray> keys;
    if (!r.other.isEmpty() && r.other != r.current)
        keys << r.other;
    if (!r.leftBehind.isEmpty() && r.leftBehind != r.current && r.leftBehind != r.other)
        keys << r.leftBehind;
    const QByteArray shipped = SettingsSource::instance().value(QStringLiteral("passwordCipherKey")).toUtf8();
    if (!shipped.isEmpty() && shipped != r.current)
        keys << shipped;
    return keys;
}

} // namespace CipherKey
