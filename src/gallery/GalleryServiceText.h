#pragma once
// Texts that cross the wire to and from the gallery services: what a
// service says is shown as plain text and never at more than 500
// characters; a text sent inside hand-written JSON is quoted as JSON.
#include <QString>

namespace GalleryServiceText {

constexpr int kMaxShown = 500;

// The service's text as the user is shown it: control characters other
// than line ends become spaces, and it is cut at kMaxShown characters.
QString shown(const QString& text);
// The text as a JSON string literal, quotes included.
QString jsonString(const QString& text);

} // namespace GalleryServiceText
