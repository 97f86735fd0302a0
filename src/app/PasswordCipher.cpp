#include "app/PasswordCipher.h"

#include "app/Exceptions.h"
#include "app/SettingsSource.h"
#include "app/TextHelpers.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/rand.h>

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

QByteArray decipher(const QByteArray& stored, const QByteArray& key)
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
        return plain;
    for (int i = 1; i <= pad; ++i)
        if (static_cast<unsigned char>(plain[plain.size() - i]) != pad)
            return plain;
    plain.chop(pad);
    return plain;
}
} // namespace

namespace Globals {

QString PWencryption(const QString& text, const QString& mode)
{
    const QString key = SettingsSource::instance().value(QStringLiteral("passwordCipherKey"));
    if (key.isEmpty() && !text.isEmpty() && !mode.isEmpty())
        throw RuntimeException(QStringLiteral("The password cipher key setting is missing."));
    return PWencryption(text, mode, key.toUtf8());
}

QString PWencryption(const QString& text, const QString& mode, const QByteArray& key)
{
    if (text.isEmpty() || mode.isEmpty())
        return QString();
    const QString m = mode.toLower();
    if (m == QLatin1String("decrypt")) {
        QByteArray base64 = text.toLatin1();
        base64.replace('\n', QByteArray()).replace('\r', QByteArray());
        return QString::fromUtf8(decipher(QByteArray::fromBase64(base64), key));
    }
    if (m == QLatin1String("encrypt"))
        return base64Lines(encipher(text.trimmed().toUtf8(), key));
    return QString();
}

} // namespace Globals
