#pragma once
// The key of the password cipher, one per installation. It is made at random
// the first time a secret is enciphered and kept in the desktop keyring; where
// no keyring answers in time (no desktop, a CI machine) it is kept in the file
// "cipher.key" (mode 0600) where the program keeps its secrets
// (SecretFolder.h). A key file left in a program folder that is not private
// is read only, as a key that opens what was stored under it.
//
// Values stored by earlier versions are enciphered under the key shipped with
// the program (the setting "passwordCipherKey"); they are still read, and the
// preference store re-enciphers them under the installation's key.
#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>

// A store of small secrets: the desktop keyring, or a stand-in in tests.
class SecretKeyring {
public:
    enum class Outcome { Found, NotFound, Unavailable };
    struct Reply {
        Outcome outcome = Outcome::Unavailable;
        QByteArray secret;
    };
    virtual ~SecretKeyring() = default;
    // Both may block; they are called on a thread of their own, and the key
    // lookup stops waiting for them after its time limit.
    virtual Reply read(const QString& name) = 0;
    virtual bool write(const QString& name, const QByteArray& secret) = 0;
};

namespace CipherKey {

// "cipher.key" where the program keeps its secrets; empty when there is no
// safe place for it.
QString keyFilePath();

// The keyring to keep the key in (the program installs the desktop keyring
// at start; without one the key file alone is used). Forgets the key found
// so far.
void setKeyring(std::shared_ptr<SecretKeyring> keyring);
// How long the lookup waits for the keyring (3 seconds unless set).
void setKeyringTimeLimit(std::chrono::milliseconds limit);

// The key new secrets are enciphered under; found (or made) once a run per
// program folder. Throws IOException when no key can be kept anywhere.
QByteArray current();

// Keys that may open values stored earlier, after the current one: the key
// in the other store when both hold one, the key file of a program folder
// that is not private, then the shipped key.
QList<QByteArray> earlier();

} // namespace CipherKey
