#pragma once
// The characters an XML 1.0 document can hold. Control characters other
// than tab, line feed and carriage return, unpaired surrogates and the
// non-characters U+FFFE and U+FFFF cannot stand in one, not even as
// character references: a file holding one is refused by every reader, the
// program's own included. Text from the photographer or from another file
// (a pasted text, a file name, a catalogue's name) may hold any of them.
#include <QString>

namespace XmlText {

// Whether every character of the text can stand in an XML document.
bool carries(const QString& text);

// The text with the characters XML cannot hold left out, and nothing else
// changed: a text it carries whole comes back as it is.
QString carried(const QString& text);

// The text with each character XML cannot hold shown as U+FFFD, the
// replacement character: for naming such a text to the photographer.
QString marked(const QString& text);

} // namespace XmlText
