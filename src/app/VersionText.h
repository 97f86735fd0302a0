#pragma once
// The maker's version text: items separated by "<newItem>", each "key=value".
#include <QString>

namespace SoftwareUpdate {

// The first item that contains `key` (any case, anywhere) and splits at "="
// into exactly two parts gives the whole number at the start of its value
// (fraction dropped; beyond an int's range, the nearest end of it). No such
// item, or empty text, gives 0.
int getVersionOnline(const QString& key, const QString& text);

} // namespace SoftwareUpdate
