#pragma once
// Texts that cross the wire to and from the gallery services: what a
// service says is shown as plain text under the program's one rule for
// server text (Globals::serverTextShown); a text sent inside hand-written
// JSON is quoted as JSON.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace GalleryServiceText {

// The service's text as the user is shown it (Globals::serverTextShown).
QString shown(const QString& text);
// The text as a JSON string literal, quotes included.
QString jsonString(const QString& text);
// A reply member as text: a string as it is, a whole number in full, an
// object or array as compact JSON, null as empty.
QString jsonText(const QJsonValue& value);
// An id as the services send it (a text, or a whole number) as decimal
// text without fraction or exponent; empty for anything else. The one
// conversion wherever a reply's id becomes text.
QString idText(const QJsonValue& value);
// The reply parsed as a JSON object; false when it is not one.
bool parseObject(const QString& reply, QJsonObject& into);
// Whether every character is below 128.
bool isSevenBit(const QString& text);
// The text with its HTML tags removed.
QString withoutTags(const QString& text);

} // namespace GalleryServiceText
