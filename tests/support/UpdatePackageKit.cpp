#include "support/UpdatePackageKit.h"

#include <QFile>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>
#include <sys/stat.h>
#include <zip.h>

namespace UpdatePackageKit {

struct KeyPair::Key {
    EVP_PKEY* key = nullptr;
};

KeyPair::KeyPair()
    : m_key(std::make_unique<Key>())
{
    m_key->key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!m_key->key)
        throw std::runtime_error("no Ed25519 key");
}

KeyPair::~KeyPair()
{
    EVP_PKEY_free(m_key->key);
}

QString KeyPair::publicPem() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, m_key->key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    const QString pem = QString::fromLatin1(data, int(size));
    BIO_free(bio);
    return pem;
}

QString KeyPair::publicPemOneLine() const
{
    QString pem = publicPem();
    pem.remove(QLatin1Char('\n'));
    return pem;
}

QByteArray KeyPair::sign(const QByteArray& bytes) const
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t size = 64;
    QByteArray signature(64, '\0');
    const bool ok = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key->key) == 1
        && EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                          reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size())) == 1;
    EVP_MD_CTX_free(context);
    if (!ok)
        throw std::runtime_error("signing failed");
    return signature;
}

QByteArray makeZip(const QList<Entry>& entries)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("made.zip")));
    int error = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open failed");
    for (const Entry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.kind == Entry::Kind::Folder) {
            index = zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_UTF_8);
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFDIR | 0755) << 16);
            continue;
        }
        // The source keeps pointing at the entry's bytes until zip_close.
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0)
            throw std::runtime_error("zip_file_add failed");
        const mode_t mode = entry.kind == Entry::Kind::Link ? (S_IFLNK | 0777) : (S_IFREG | 0644);
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(mode) << 16);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("zip_close failed");
    QFile file(QFile::decodeName(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray packageZip(const QString& dottedVersion, const QByteArray& packageBytes)
{
    return makeZip({{QStringLiteral("folvane_%1_amd64.deb").arg(dottedVersion).toUtf8(), packageBytes}});
}

} // namespace UpdatePackageKit
