#pragma once
// One value or one array picked out of a JSON reply in a single call. The
// path is member names joined by "," (nothing trimmed; "" is the top level);
// every step is a member name, never an array index.
#include <QJsonArray>
#include <QString>
#include <optional>

namespace Globals {

// The member's value as text: texts unchanged, whole numbers as digits,
// true/false as "True"/"False", null as "". Objects, arrays, anything
// missing or malformed give "".
QString jsonGetValue(const QString& json, const QString& key, const QString& path);

// The member when it holds an array (also an empty one); otherwise none.
std::optional<QJsonArray> jsonGetArray(const QString& json, const QString& key, const QString& path);

} // namespace Globals
