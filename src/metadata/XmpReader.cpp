// The XMP packet reader: walks the RDF properties of the packet and copies
// twenty-one well-known properties into the TIFF and IPTC records.
#include "metadata/ImageMetaData.h"
#include "metadata/XmpPacket.h"

#include "app/Exceptions.h"

#include <QDomNode>

namespace {

enum class Target { DocumentName, Artist, Description, Copyright, Software };

// The TIFF fields that XMP properties fill; the IPTC datasets they fill
// come from the IPTC store's own map.
struct Mapping {
    const char* prefix;
    const char* name;
    Target tiff;
};

const Mapping kMappings[] = {
    {"dc", "title", Target::DocumentName},
    {"dc", "creator", Target::Artist},
    {"dc", "description", Target::Description},
    {"dc", "rights", Target::Copyright},
    {"xap", "CreatorTool", Target::Software},
};

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The packet encoding named by the xpacket instruction's first attribute.
TextEncoding packetEncodingOf(const QString& data)
{
    const QStringList pieces = data.split(QLatin1Char('"'));
    if (pieces.size() < 2)
        return TextEncoding::None;
    const QString begin = pieces.at(1);
    // The mark as characters (a packet read byte for byte) or decoded.
    const QByteArray asBytes = begin.toLatin1();
    if (begin == QString(QChar(0xFEFF)) || asBytes == "\xEF\xBB\xBF")
        return TextEncoding::UTF8;
    if (asBytes == QByteArray("\xFE\xFF") || asBytes == QByteArray("\xFF\xFE")
        || asBytes == QByteArray("\0\0\xFE\xFF", 4) || asBytes == QByteArray("\xFF\xFE\0\0", 4))
        return TextEncoding::UTF16;
    return TextEncoding::None;
}

QString nodeText(const QDomNode& node)
{
    QString text;
    QTextStream out(&text);
    node.save(out, -1);
    return text.trimmed();
}

} // namespace

void ImageMetaData::ProcessXMPData(const QByteArray& xmpText)
{
    const bool log = EnableLogging();
    // Getting the document.
    if (!xmpText.isEmpty()) {
        XMP = std::make_shared<QDomDocument>();
        if (!XmpPacket::parse(xmpText, *XMP) && log)
            AppendToStringResult(QStringLiteral("Failed to decode XML"));
    } else if (!XMP && TIFFData && TIFFData->hasKey(QStringLiteral("02BC")) && TIFFData->ValueCount(QStringLiteral("02BC"))) {
        XMP = std::make_shared<QDomDocument>();
        if (!XmpPacket::parse(TIFFData->Value(QStringLiteral("02BC"), 1).toBytes(), *XMP) && log)
            AppendToStringResult(QStringLiteral("Failed to decode XML"));
    } else if (!XMP) {
        return;
    }

    // Checking the wrapper.
    if (log)
        AppendToStringResult(QStringLiteral("Processing XMP Data"));
    const QDomNode first = XMP->firstChild();
    if (first.isNull())
        return;
    if (!same(first.nodeName(), "xpacket")) {
        if (log)
            AppendToStringResult(QStringLiteral("XMP: Incorrect header: ") + nodeText(first));
        return;
    }
    const TextEncoding encoding = packetEncodingOf(first.nodeValue());
    QDomNode meta = first.nextSibling();
    while (!meta.isNull() && !same(meta.nodeName(), "x:xmpmeta") && !same(meta.nodeName(), "x:xapmeta"))
        meta = meta.nextSibling();
    if (meta.isNull()) {
        if (log)
            AppendToStringResult(QStringLiteral("XMP: Unable to find XMP Meta Data Stream"));
        return;
    }
    const QDomNode rdf = meta.firstChild();
    if (!same(rdf.nodeName(), "rdf:RDF")) {
        if (log)
            AppendToStringResult(QStringLiteral("XMP: RDF header incorrect: ") + rdf.nodeName());
        return;
    }

    // Walking the properties. A failure here stops the walk; what was copied
    // stays, and the failure goes to the console, not to the metadata log.
    try {
        walkProperties(rdf, int(encoding), log);
    } catch (const FolvaneException& failure) {
        qWarning("XMP walk stopped: %s", qPrintable(failure.message()));
    }
}

void ImageMetaData::walkProperties(const QDomNode& rdf, int packetEncoding, bool log)
{
    const TextEncoding encoding = TextEncoding(packetEncoding);
    for (QDomNode description = rdf.firstChild(); !description.isNull(); description = description.nextSibling()) {
        for (QDomNode property = description.firstChild(); !property.isNull(); property = property.nextSibling()) {
            const QString name = property.nodeName();
            const qsizetype colon = name.indexOf(QLatin1Char(':'));
            const QString prefix = colon < 0 ? QString() : name.left(colon);
            const QString local = colon < 0 ? name : name.mid(colon + 1);
            const QDomNode content = property.firstChild();
            if (content.isNull())
                continue;
            MetaValueList values;
            const auto text = [encoding](const QString& value) { return MetaValue::text(value.toUtf8(), encoding); };
            if (content.nodeName() == QLatin1String("#text")) {
                values.append(text(content.nodeValue()));
            } else {
                const QDomNodeList items = content.childNodes();
                for (int i = 0; i < items.count(); ++i) {
                    const QDomNode item = items.at(i);
                    values.append(text(item.hasChildNodes() ? item.firstChild().nodeValue() : item.nodeValue()));
                }
            }
            if (values.isEmpty()) {
                if (log)
                    AppendToStringResult(QStringLiteral("    ") + prefix + QLatin1Char(':') + local + QStringLiteral(" 0 item(s)"));
                continue;
            }
            if (log)
                AppendToStringResult(QStringLiteral("    ") + prefix + QLatin1Char(':') + local + QLatin1Char(' ')
                                     + QString::number(values.size()) + QStringLiteral(" item(s); first=") + values.first().toString());
            if (!TIFFData)
                TIFFData = std::make_shared<TIFFDataObject>();
            if (IPTCDataObject::mapsXmp(prefix, local)) {
                if (!IPTCData)
                    IPTCData = std::make_shared<IPTCDataObject>();
                IPTCData->setFromXmp(prefix, local, values);
            }
            const Mapping* row = nullptr;
            for (const Mapping& candidate : kMappings) {
                if (same(prefix, candidate.prefix) && same(local, candidate.name))
                    row = &candidate;
            }
            if (!row)
                continue;
            const MetaValue& firstValue = values.first();
            switch (row->tiff) {
            case Target::DocumentName: TIFFData->setDocumentName(firstValue); break;
            case Target::Artist: TIFFData->setArtist(firstValue); break;
            case Target::Description: TIFFData->setDescription(firstValue); break;
            case Target::Copyright: TIFFData->setCopyright(firstValue); break;
            case Target::Software: TIFFData->setSoftware(firstValue); break;
            }
        }
    }
}
