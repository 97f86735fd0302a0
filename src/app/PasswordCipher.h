#pragma once
// The stored form of account passwords and tokens in the preferences file.
#include <QByteArray>
#include <QString>
#include <optional>

namespace Globals {

// mode "encrypt" (any case): the password, trimmed, as its stored form under
// the installation's own key (CipherKey); mode "decrypt": a stored form back
// to the password, also one stored under an earlier key of this installation
// or under the key shipped with earlier versions. Empty text or mode, or any
// other mode, gives empty text. A stored form made under no key of this
// installation deciphers to other text, without complaint. Enciphering
// throws IOException when the installation's key can be kept nowhere.
QString PWencryption(const QString& text, const QString& mode);

// The same with an explicit key (tests, and callers that hold one).
QString PWencryption(const QString& text, const QString& mode, const QByteArray& key);

// The stored form under the installation's key of a value that opens only
// under an earlier key (the shipped one above all); nothing when the value
// is already current, empty or opens under no known key.
std::optional<QString> PWreencipher(const QString& stored);

} // namespace Globals
