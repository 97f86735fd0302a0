#include "metadata/MetadataFixtures.h"

#include <QFile>

namespace MetadataFixtures {

QByteArray be16(quint32 value)
{
    QByteArray out;
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
    return out;
}

QByteArray be32(quint32 value)
{
    return be16(value >> 16) + be16(value & 0xFFFF);
}

Entry fieldEntry(quint16 tag, quint16 type, quint32 count, quint32 field)
{
    Entry entry{tag, type, count, {}};
    entry.hasField = true;
    entry.field = field;
    return entry;
}

TiffWriter::TiffWriter(bool littleEndian, quint16 magic) : m_little(littleEndian)
{
    m_bytes = littleEndian ? QByteArray("II") : QByteArray("MM");
    m_bytes += u16(magic);
    m_bytes += u32(0);
}

QByteArray TiffWriter::u16(quint32 value) const
{
    QByteArray out = be16(value);
    if (m_little)
        std::reverse(out.begin(), out.end());
    return out;
}

QByteArray TiffWriter::u32(quint32 value) const
{
    QByteArray out = be32(value);
    if (m_little)
        std::reverse(out.begin(), out.end());
    return out;
}

QByteArray TiffWriter::shorts(std::initializer_list<quint32> values) const
{
    QByteArray out;
    for (quint32 value : values)
        out += u16(value);
    return out;
}

QByteArray TiffWriter::longs(std::initializer_list<quint32> values) const
{
    QByteArray out;
    for (quint32 value : values)
        out += u32(value);
    return out;
}

QByteArray TiffWriter::rational(quint32 numerator, quint32 denominator) const
{
    return u32(numerator) + u32(denominator);
}

Entry TiffWriter::asciiEntry(quint16 tag, const QByteArray& text) const
{
    QByteArray bytes = text;
    bytes.append('\0');
    return {tag, 2, quint32(bytes.size()), bytes};
}

quint32 TiffWriter::addDirectory(const QList<Entry>& entries, quint32 next)
{
    if (m_bytes.size() % 2)
        m_bytes.append('\0');
    const quint32 start = quint32(m_bytes.size());
    quint32 data = start + 2 + 12 * quint32(entries.size()) + 4;
    QByteArray directory = u16(quint32(entries.size()));
    QByteArray outOfLine;
    for (const Entry& entry : entries) {
        directory += u16(entry.tag) + u16(entry.type) + u32(entry.count);
        if (entry.hasField) {
            directory += u32(entry.field);
        } else if (entry.value.size() <= 4) {
            QByteArray field = entry.value;
            field.append(QByteArray(4 - field.size(), '\0'));
            directory += field;
        } else {
            directory += u32(data + quint32(outOfLine.size()));
            outOfLine += entry.value;
            if (outOfLine.size() % 2)
                outOfLine.append('\0');
        }
    }
    directory += u32(next);
    m_bytes += directory + outOfLine;
    return start;
}

quint32 TiffWriter::addData(const QByteArray& bytes)
{
    const quint32 at = quint32(m_bytes.size());
    m_bytes += bytes;
    return at;
}

void TiffWriter::setFirstDirectory(quint32 offset)
{
    patch32(4, offset);
}

void TiffWriter::patch32(quint32 at, quint32 value)
{
    m_bytes.replace(at, 4, u32(value));
}

QByteArray segment(quint8 marker, const QByteArray& payload)
{
    QByteArray out("\xFF", 1);
    out.append(char(marker));
    out += be16(quint32(payload.size() + 2));
    out += payload;
    return out;
}

QByteArray jpeg(const QList<QByteArray>& segments, int width, int height, int components)
{
    QByteArray out("\xFF\xD8", 2);
    for (const QByteArray& s : segments)
        out += s;
    out += segment(0xDB, QByteArray(65, '\1'));
    QByteArray frame;
    frame.append(char(8));
    frame += be16(quint32(height)) + be16(quint32(width));
    frame.append(char(components));
    for (int c = 0; c < components; ++c)
        frame += QByteArray::fromHex("011100").replace(0, 1, QByteArray(1, char(c + 1)));
    out += segment(0xC0, frame);
    QByteArray scan;
    scan.append(char(components));
    for (int c = 0; c < components; ++c)
        scan += QByteArray(1, char(c + 1)) + QByteArray(1, '\0');
    scan += QByteArray::fromHex("003F00");
    out += segment(0xDA, scan);
    // Entropy-coded bytes that would read as markers and lengths.
    out += QByteArray::fromHex("FFE1FFFF4D4D002A00000008FFE20010");
    out += QByteArray("\xFF\xD9", 2);
    return out;
}

QByteArray jfifSegment(int units, int xDensity, int yDensity)
{
    QByteArray payload("JFIF\0", 5);
    payload.append(char(1));
    payload.append(char(2));
    payload.append(char(units));
    payload += be16(quint32(xDensity)) + be16(quint32(yDensity));
    payload.append('\0');
    payload.append('\0');
    return segment(0xE0, payload);
}

QByteArray exifSegment(const QByteArray& tiff)
{
    return segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

QByteArray xmpSegment(const QByteArray& packet)
{
    return segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + packet);
}

QByteArray iccSegment(int sequence, int count, const QByteArray& part)
{
    QByteArray payload("ICC_PROFILE\0", 12);
    payload.append(char(sequence));
    payload.append(char(count));
    return segment(0xE2, payload + part);
}

QByteArray iccProfile(const QByteArray& colorSpace, int size)
{
    QByteArray profile(size, '\0');
    profile.replace(0, 4, be32(quint32(size)));
    profile.replace(4, 4, "lcms");
    profile.replace(8, 4, be32(0x04300000));
    profile.replace(12, 4, "mntr");
    profile.replace(16, 4, colorSpace.leftJustified(4, ' '));
    profile.replace(20, 4, "XYZ ");
    profile.replace(24, 12, be16(2020) + be16(5) + be16(6) + be16(7) + be16(8) + be16(9));
    profile.replace(36, 4, "acsp");
    profile.replace(40, 4, "APPL");
    for (int i = 132; i < size; ++i)
        profile[i] = char(i & 0xFF);
    profile.replace(128, 4, be32(0));
    return profile;
}

QByteArray photoshopResource(quint16 id, const QByteArray& data, const QByteArray& name)
{
    QByteArray out("8BIM");
    out += be16(id);
    out.append(char(name.size()));
    out += name;
    if (name.size() % 2 == 0)
        out.append('\0');
    out += be32(quint32(data.size()));
    out += data;
    if (data.size() % 2)
        out.append('\0');
    return out;
}

QByteArray iptcRecord(int dataset, const QByteArray& value)
{
    QByteArray out;
    out.append(char(0x1C));
    out.append(char(2));
    out.append(char(dataset));
    out += be16(quint32(value.size()));
    return out + value;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    return be32(quint32(data.size())) + type + data + be32(0);
}

QByteArray png(const QList<QByteArray>& chunks)
{
    QByteArray out("\x89PNG\r\n\x1A\n", 8);
    for (const QByteArray& chunk : chunks)
        out += chunk;
    return out + pngChunk("IEND", {});
}

QByteArray psd(const QByteArray& resources, int mode, int version, const QByteArray& colourData)
{
    QByteArray out("8BPS");
    out += be16(quint32(version));
    out += QByteArray(6, '\0');
    out += be16(3);           // channels
    out += be32(480);         // height
    out += be32(640);         // width
    out += be16(8);           // depth
    out += be16(quint32(mode));
    out += be32(quint32(colourData.size())) + colourData;
    out += be32(quint32(resources.size())) + resources;
    out += be32(0); // layer and mask information
    out += QByteArray("PIXELDATA");
    return out;
}

QByteArray xmpPacket(const QByteArray& properties, const QByteArray& begin)
{
    return QByteArray("<?xpacket begin=\"") + begin + "\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
        " xmlns:xap=\"http://ns.adobe.com/xap/1.0/\" xmlns:xapMM=\"http://ns.adobe.com/xap/1.0/mm/\""
        " xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\">\n"
        + properties
        + "\n  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace MetadataFixtures
