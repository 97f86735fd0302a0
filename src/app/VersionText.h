#pragma once
// The maker's version text: items separated by "<newItem>", each "key=value".
#include <QString>

#include <optional>

namespace SoftwareUpdate {

// The value of the first item that contains `key` (any case, anywhere) and
// splits at "=" into exactly two parts, unchanged; none when no item does.
std::optional<QString> versionItemValue(const QString& key, const QString& text);

// That value's whole number at its start (fraction dropped; beyond an int's
// range, the nearest end of it). No such item, or empty text, gives 0.
int getVersionOnline(const QString& key, const QString& text);

// That value as text, line breaks kept; empty when no item gives one.
QString getSupplierFile(const QString& key, const QString& text);

} // namespace SoftwareUpdate
