#include "metadata/XmpPacket.h"

#include "metadata/ImageMetaData.h"

bool XmpPacket::parse(const QByteArray& packet, QDomDocument& document)
{
    document = QDomDocument();
    if (packet.size() > ImageMetaData::kXmpLimit)
        return false;
    // A document type could declare entities that expand without end.
    if (packet.contains("<!DOCTYPE") || packet.contains("<!doctype") || packet.contains("<!ENTITY"))
        return false;
    if (!document.setContent(packet, false)) {
        document = QDomDocument();
        return false;
    }
    return true;
}
