#include "app/PasswordCipher.h"

#include "app/CipherKey.h"
#include "app/Exceptions.h"
#include "app/TextHelpers.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/rand.h>

#include <QStringDecoder>

#include <cstring>

// Blowfish in CBC mode with PKCS#7 padding. Each stored form begins with its
// own random 8-byte IV, so equal passwords give different stored forms:
//   stored form = Base64( IV(8) || CBC(PKCS#7(UTF-8 text)) ), in 76-char lines.
// The low-level Blowfish routines are used because OpenSSL 3 only offers the
// cipher through the legacy provider otherwise.

namespace {
constexpr int kBlock = BF_BLOCK; // 8

QByteArray encipher(const QByteArray& plain, const QByteArray& key)
{
    BF_KEY bfKey;
    BF_set_key(&bfKey, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.constData()));

    QByteArray padded = plain;
    const int pad = kBlock - static_cast<int>(padded.size() % kBlock);
    padded.append(QByteArray(pad, static_cast<char>(pad)));

    unsigned char iv[kBlock];
    if (RAND_bytes(iv, kBlock) != 1)
        throw RuntimeException(QStringLiteral("No random bytes for the password cipher."));
    QByteArray out(reinterpret_cast<const char*>(iv), kBlock);
    QByteArray cipher(padded.size(), '\0');
    BF_cbc_encrypt(reinterpret_cast<const unsigned char*>(padded.constData()),
                   reinterpret_cast<unsigned char*>(cipher.data()), padded.size(), &bfKey, iv, BF_ENCRYPT);
    return out + cipher;
}

struct Deciphered {
    QByteArray bytes;
    bool paddingChecksOut = false;
};

Deciphered decipher(const QByteArray& stored, const QByteArray& key)
{
    if (stored.size() < 2 * kBlock || stored.size() % kBlock != 0)
        return {}; // not a stored form of this cipher: nothing sensible to give back
    BF_KEY bfKey;
    BF_set_key(&bfKey, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.constData()));
    unsigned char iv[kBlock];
    std::memcpy(iv, stored.constData(), kBlock);
    const QByteArray cipher = stored.mid(kBlock);
    QByteArray plain(cipher.size(), '\0');
    BF_cbc_encrypt(reinterpret_cast<const unsigned char*>(cipher.constData()),
                   reinterpret_cast<unsigned char*>(plain.data()), cipher.size(), &bfKey, iv, BF_DECRYPT);
    // A wrong key leaves padding that does not check out: hand back the bytes as they are.
    const int pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > kBlock)
        return {plain, false};
    for (int i = 1; i <= pad; ++i)
        if (static_cast<unsigned char>(plain[plain.size() - i]) != pad)
            return {plain, false};
    plain.chop(pad);
    return {plain, true};
}

// The password in a stored form under a key, when the key is the one it was
// stored under: the padding checks out and the bytes are UTF-8 text without
// control characters. A wrong key passes this by chance about once in
// millions.
std::optional<QString> openUnder(const QByteArray& stored, const QByteArray& key)
{
    const Deciphered plain = decipher(stored, key);
    if (!plain.paddingChecksOut)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(plain.bytes);
    if (utf8.hasError())
        return std::nullopt;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    return text;
}

QByteArray storedBytes(const QString& text)
{
    QByteArray base64 = text.toLatin1();
    base64.replace('\n', QByteArray()).replace('\r', QByteArray());
    return QByteArray::fromBase64(base64);
}

// The current key, or none when no key can be kept (then only earlier keys
// can open anything).
QByteArray currentKeyIfAny()
{
    try {
        return CipherKey::current();
    } catch (const IOException&) {
        return {};
    }
}
} // namespace

namespace Globals {

QString PWencryption(const QString& text, const QString& mode)
{
    if (text.isEmpty() || mode.isEmpty())
        return QString();
    const QString m = mode.toLower();
    if (m == QLatin1String("encrypt"))
        return PWencryption(text, mode, CipherKey::current());
    if (m != QLatin1String("decrypt"))
        return QString();

    const QByteArray stored = storedBytes(text);
    const QByteArray current = currentKeyIfAny();
    if (!current.isEmpty())
        if (auto plain = openUnder(stored, current))
            return *plain;
    for (const QByteArray& key : CipherKey::earlier())
        if (auto plain = openUnder(stored, key))
            return *plain;
    // Stored under no key of this installation: other text, without complaint.
    return current.isEmpty() ? QString() : QString::fromUtf8(decipher(stored, current).bytes);
}

QString PWencryption(const QString& text, const QString& mode, const QByteArray& key)
{
    if (text.isEmpty() || mode.isEmpty())
        return QString();
    const QString m = mode.toLower();
    if (m == QLatin1String("decrypt"))
        return QString::fromUtf8(decipher(storedBytes(text), key).bytes);
    if (m == QLatin1String("encrypt"))
        return base64Lines(encipher(text.trimmed().toUtf8(), key));
    return QString();
}

std::optional<QString> PWreencipher(const QString& stored)
{
    if (stored.isEmpty())
        return std::nullopt;
    const QByteArray bytes = storedBytes(stored);
    const QByteArray current = CipherKey::current();
    if (openUnder(bytes, current))
        return std::nullopt;
    for (const QByteArray& key : CipherKey::earlier())
        if (auto plain = openUnder(bytes, key))
            return base64Lines(encipher(plain->toUtf8(), current));
    return std::nullopt;
}

} // namespace Globals
