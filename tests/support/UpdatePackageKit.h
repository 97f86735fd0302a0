#pragma once
// Signed update packages made at test time: an Ed25519 key pair that lives
// only in the test, zip archives with chosen entries (plain files, folders,
// links), and signatures over any bytes.
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace UpdatePackageKit {

class KeyPair {
public:
    KeyPair(); // a fresh key pair
    ~KeyPair();
    KeyPair(const KeyPair&) = delete;
    KeyPair& operator=(const KeyPair&) = delete;
    // The public key as PEM (several lines).
    QString publicPem() const;
    // The same on one line, as a settings file holds it.
    QString publicPemOneLine() const;
    QByteArray sign(const QByteArray& bytes) const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};

struct Entry {
    enum class Kind { File, Folder, Link };
    QByteArray name;
    QByteArray data; // a file's bytes, a link's target
    Kind kind = Kind::File;
};

// A zip archive holding the entries, in order.
QByteArray makeZip(const QList<Entry>& entries);
// An archive with the one package "folvane_<dotted>_amd64.deb".
QByteArray packageZip(const QString& dottedVersion, const QByteArray& packageBytes = QByteArray("deb package bytes"));

} // namespace UpdatePackageKit
