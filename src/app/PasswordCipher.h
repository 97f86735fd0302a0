#pragma once
// The stored form of account passwords in the preferences file.
#include <QString>

namespace Globals {

// mode "encrypt" (any case): the password, trimmed, as its stored form;
// mode "decrypt": a stored form back to the password. Empty text or mode,
// or any other mode, gives empty text. A stored form made under another key
// deciphers to other text, without complaint.
// The key is the setting "passwordCipherKey".
QString PWencryption(const QString& text, const QString& mode);

// The same with an explicit key (tests, and callers that hold one).
QString PWencryption(const QString& text, const QString& mode, const QByteArray& key);

} // namespace Globals
