#pragma once
// Checks an update archive against the maker's Ed25519 signature. The public
// key is the setting "updatePublicKey" (PEM; on one line its line breaks may
// be left out). Nothing downloaded is trusted without it: a missing or
// unusable key fails every check.
#include <QByteArray>
#include <QString>

namespace PackageSignature {

// Ed25519 signatures are 64 bytes.
inline constexpr int kSignatureBytes = 64;

struct Check {
    bool ok = false;
    QString problem; // why it failed, for the debug log and messages
};

// The file's bytes against the signature, under the given PEM public key.
Check verifyFile(const QString& file, const QByteArray& signature, const QString& publicKeyPem);
// The same under the key from the settings.
Check verifyFile(const QString& file, const QByteArray& signature);

} // namespace PackageSignature
