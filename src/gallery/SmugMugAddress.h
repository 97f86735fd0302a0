#pragma once
// The addresses the SmugMug client sends to. Every one is on the configured
// API host (or upload host) over https; what the service or the account
// hands in goes in only in a form that cannot leave that host or climb out
// of the interface: the nickname as one encoded path segment, a "Uri" only
// as a path under "/api/v2/".
#include <QString>

namespace SmugMugAddress {

// A path the service gave ("Uri") that may be used: it starts with
// "/api/v2/" and holds no "@", "?", "#", "\", ".." or control character.
bool isSafeUri(const QString& uri);
// Whether the nickname can name the account in a path: not empty and not
// the field's cue text "username".
bool isUsableNickname(const QString& nickname);
// "/api/v2/folder/user/" + the nickname percent-encoded as one segment.
QString rootPath(const QString& nickname);
// "https://" + API host + path, or empty when the result would not be on
// the API host.
QString apiUrl(const QString& path);
// "https://" + upload host + "/", or empty when the setting is unusable.
QString uploadUrl();

} // namespace SmugMugAddress
