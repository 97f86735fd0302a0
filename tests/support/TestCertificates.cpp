#include "support/TestCertificates.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace {

EVP_PKEY* newKey()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key)
        throw std::runtime_error("cannot make a test key");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        throw std::runtime_error("cannot make a certificate extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Validity in seconds from now.
struct Validity {
    long notBefore = -3600;
    long notAfter = 7L * 24 * 3600;
};

X509* newCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey, bool authority,
                     Validity validity = {})
{
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate), validity.notBefore);
    X509_gmtime_adj(X509_getm_notAfter(certificate), validity.notAfter);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : certificate;
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));
    if (authority) {
        addExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(certificate, signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(certificate, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
        addExtension(certificate, signer, NID_subject_alt_name, "IP:127.0.0.1");
        addExtension(certificate, signer, NID_authority_key_identifier, "keyid:always");
    }
    if (!X509_sign(certificate, issuerKey, EVP_sha256()))
        throw std::runtime_error("cannot sign a test certificate");
    return certificate;
}

QByteArray pemOf(X509* certificate)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}

QByteArray pemOf(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    return pem;
}

TestCertificates make(const QString& folder)
{
    EVP_PKEY* caKey = newKey();
    X509* ca = newCertificate(caKey, "Folvane Test Authority", 1, nullptr, caKey, true);
    EVP_PKEY* serverKey = newKey();
    X509* server = newCertificate(serverKey, "127.0.0.1", 2, ca, caKey, false);

    X509* expired = newCertificate(serverKey, "127.0.0.1", 3, ca, caKey, false, {-30L * 24 * 3600, -24L * 3600});

    TestCertificates made;
    made.caFile = folder + QStringLiteral("/test-ca.pem");
    made.serverCertificate = pemOf(server);
    made.serverKey = pemOf(serverKey);
    made.expiredServerCertificate = pemOf(expired);
    X509_free(expired);
    QFile file(made.caFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(pemOf(ca)) < 0)
        throw std::runtime_error("cannot write the test authority");
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
    return made;
}

} // namespace

const TestCertificates& TestCertificates::shared()
{
    // Made in the run's folder: a test's own home, and the TMPDIR it gives
    // the test, go at the test's end, and the authority serves every test
    // after it.
    static const QString folder = [] {
        const QString run = TempHome::runFolder();
        QDir().mkpath(run);
        return run;
    }();
    static QTemporaryDir made(folder + QStringLiteral("/test-authority-XXXXXX"));
    static const TestCertificates certificates = make(made.path());
    return certificates;
}
