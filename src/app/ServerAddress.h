#pragma once
// The maker's web server address (the setting "serverAddress"): the one
// place that reads it for every request to the maker's server and the
// proofing service, and the one wording for its absence. Nothing is sent
// while it is empty; the photographer is told that, not a failed transfer.
#include <QString>

namespace ServerAddress {

// The address as set, trimmed, without a trailing "/"; empty when none is set.
QString value();
bool isSet();

// What the photographer is told when no address is set, a whole sentence:
// "No server address is set: "serverAddress" in settings.conf."
QString missingText();
// The same words as the cause inside a longer sentence ("… from Galvo: no
// server address is set ("serverAddress" in settings.conf). …").
QString missingCause();

} // namespace ServerAddress
