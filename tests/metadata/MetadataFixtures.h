#pragma once
// Byte writers for metadata fixtures: TIFF structures in either byte order,
// JPEG files from segments, PNG chunks and Photoshop resources.
#include <QByteArray>
#include <QList>
#include <QString>
#include <initializer_list>

namespace MetadataFixtures {

QByteArray be16(quint32 value);
QByteArray be32(quint32 value);

// One directory entry. `value` holds the value bytes in the structure's byte
// order (see TiffWriter::shorts and friends); four bytes or fewer stand in
// the entry, more go after the directory. `field`, when set, is written as
// the entry's last four bytes as they are (offsets of one's own choosing).
struct Entry {
    quint16 tag;
    quint16 type;
    quint32 count;
    QByteArray value;
    bool hasField = false;
    quint32 field = 0;
};
Entry fieldEntry(quint16 tag, quint16 type, quint32 count, quint32 field);

class TiffWriter {
public:
    explicit TiffWriter(bool littleEndian, quint16 magic = 42);
    QByteArray u16(quint32 value) const;
    QByteArray u32(quint32 value) const;
    QByteArray shorts(std::initializer_list<quint32> values) const;
    QByteArray longs(std::initializer_list<quint32> values) const;
    QByteArray rational(quint32 numerator, quint32 denominator) const;

    Entry shortEntry(quint16 tag, quint32 value) const { return {tag, 3, 1, u16(value)}; }
    Entry longEntry(quint16 tag, quint32 value) const { return {tag, 4, 1, u32(value)}; }
    Entry asciiEntry(quint16 tag, const QByteArray& text) const; // adds the NUL
    Entry bytesEntry(quint16 tag, quint16 type, const QByteArray& bytes) const
    {
        return {tag, type, quint32(bytes.size()), bytes};
    }

    // Appends a directory (and its out-of-line values) and returns its
    // offset from the header.
    quint32 addDirectory(const QList<Entry>& entries, quint32 next = 0);
    // Appends raw bytes and returns their offset.
    quint32 addData(const QByteArray& bytes);
    void setFirstDirectory(quint32 offset);
    void patch32(quint32 at, quint32 value);
    const QByteArray& bytes() const { return m_bytes; }

private:
    bool m_little;
    QByteArray m_bytes;
};

// FF marker, 16-bit length, payload.
QByteArray segment(quint8 marker, const QByteArray& payload);
// FFD8, the segments, a small frame and scan, FFD9.
QByteArray jpeg(const QList<QByteArray>& segments, int width = 16, int height = 8, int components = 3);
QByteArray jfifSegment(int units, int xDensity, int yDensity);
QByteArray exifSegment(const QByteArray& tiff);
QByteArray xmpSegment(const QByteArray& packet);
// APP2 "ICC_PROFILE" chunk.
QByteArray iccSegment(int sequence, int count, const QByteArray& part);
// A minimal ICC profile header of the given size with the colour space.
QByteArray iccProfile(const QByteArray& colorSpace, int size = 200);
// One "8BIM" resource record.
QByteArray photoshopResource(quint16 id, const QByteArray& data, const QByteArray& name = QByteArray());
QByteArray iptcRecord(int dataset, const QByteArray& value);
// A PNG chunk (length, type, data, CRC of zero).
QByteArray pngChunk(const QByteArray& type, const QByteArray& data);
QByteArray png(const QList<QByteArray>& chunks);
// A Photoshop file: header, colour mode data, image resources, layer data.
QByteArray psd(const QByteArray& resources, int mode = 3, int version = 1, const QByteArray& colourData = {});

// A complete XMP packet with the xpacket wrapper around the properties.
QByteArray xmpPacket(const QByteArray& properties, const QByteArray& begin = "\xEF\xBB\xBF");

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace MetadataFixtures
