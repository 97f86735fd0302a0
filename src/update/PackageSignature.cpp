#include "update/PackageSignature.h"

#include "app/SettingsSource.h"

#include <QFile>
#include <QRegularExpression>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace PackageSignature {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// The PEM's body, whatever its line breaks: a settings file holds it on one
// line.
Key ed25519Key(const QString& pem)
{
    QString body = pem;
    body.remove(QRegularExpression(QStringLiteral("-----(BEGIN|END) PUBLIC KEY-----")));
    body.remove(QRegularExpression(QStringLiteral("\\s|\\\\n")));
    const QByteArray der = QByteArray::fromBase64(body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (der.isEmpty())
        return nullptr;
    const unsigned char* cursor = reinterpret_cast<const unsigned char*>(der.constData());
    Key key(d2i_PUBKEY(nullptr, &cursor, der.size()));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

} // namespace

Check verifyFile(const QString& path, const QByteArray& signature, const QString& publicKeyPem)
{
    const Key key = ed25519Key(publicKeyPem);
    if (!key)
        return {false, QStringLiteral("No usable update key (setting updatePublicKey)")};
    if (signature.size() != kSignatureBytes)
        return {false, QStringLiteral("The signature is not an Ed25519 signature")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())};
    // Ed25519 signs the message as a whole: the file is mapped, not copied.
    const qint64 size = file.size();
    static const uchar kNothing = 0;
    const uchar* bytes = size > 0 ? file.map(0, size) : &kNothing;
    if (!bytes)
        return {false, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())};

    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    const bool ok = context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), bytes, size_t(size)) == 1;
    if (size > 0)
        file.unmap(const_cast<uchar*>(bytes));
    if (!ok)
        return {false, QStringLiteral("The update's signature does not match")};
    return {true, {}};
}

Check verifyFile(const QString& file, const QByteArray& signature)
{
    return verifyFile(file, signature, SettingsSource::instance().value(QStringLiteral("updatePublicKey")));
}

} // namespace PackageSignature
