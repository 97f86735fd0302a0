#pragma once
// Parses an XMP packet into a document, safely: packets over the size limit
// or with a document type declaration do not parse, and nothing outside the
// packet is ever fetched. Whitespace-only text between elements is dropped.
#include <QByteArray>
#include <QDomDocument>

namespace XmpPacket {
// False (and an empty document) when the packet does not parse.
bool parse(const QByteArray& packet, QDomDocument& document);
} // namespace XmpPacket
