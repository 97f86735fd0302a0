#pragma once
// A bounded, random-access byte cursor over a file or a buffer, with a
// byte-order switch. Every read is checked against the end: bytes past it
// read as 0 (numbers) or are cut short (byte strings), so no length taken
// from a file can make it read or allocate more than the source holds.
// The position may be set anywhere at or after 0, also past the end.
#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

class ByteCursor {
public:
    explicit ByteCursor(const QByteArray& buffer);
    // A readable, seekable device; the cursor does not own it. A read error
    // of the device raises IOException.
    explicit ByteCursor(QIODevice* device);

    // The end reads stop at: the source's, or the nearer end set.
    qint64 length() const { return end(); }
    qint64 position() const { return m_position; }
    // Negative positions count as 0.
    void seek(qint64 position) { m_position = position < 0 ? 0 : position; }
    void skip(qint64 count) { seek(m_position + count); }
    bool atEnd() const { return m_position >= end(); }
    qint64 remaining() const { return m_position < end() ? end() - m_position : 0; }

    // Bytes from `end` on (an absolute position) read as past the end, as
    // if the source stopped there: a structure held in one part of a file
    // (the TIFF data of a JPEG's EXIF segment) is read within that part. A
    // negative end takes the source's own end again.
    void setEnd(qint64 end) { m_end = end; }
    qint64 endSet() const { return m_end; }

    bool littleEndian() const { return m_littleEndian; }
    void setLittleEndian(bool little) { m_littleEndian = little; }

    quint8 u8();
    qint8 i8() { return qint8(u8()); }
    quint16 u16();
    qint16 i16() { return qint16(u16()); }
    quint32 u32();
    qint32 i32() { return qint32(u32()); }
    // The next count bytes, cut short at the end; advances by count.
    QByteArray read(qint64 count);

    // Bytes as hexadecimal digits, most significant first in the cursor's
    // byte order ("0112" from 12 01 little-endian); past the end "00".
    QString readAsHex(int count);
    // Bytes up to the next zero byte (consumed) or the end (or `limit`,
    // an absolute position, when given).
    QByteArray cString(qint64 limit = -1);

    // The whole source when it is a buffer (for readers that keep it).
    const QByteArray& buffer() const { return m_buffer; }
    bool isBuffer() const { return !m_device; }

private:
    // Makes the byte at `at` available in the window; false past the end.
    bool load(qint64 at);
    qint64 end() const { return m_end >= 0 && m_end < m_length ? m_end : m_length; }
    void readRaw(qint64 at, uchar* out, int count);

    QIODevice* m_device = nullptr;
    QByteArray m_buffer;    // a buffer source, or the device's current window
    qint64 m_windowStart = 0;
    qint64 m_length = 0;
    qint64 m_end = -1;
    qint64 m_position = 0;
    bool m_littleEndian = false;
};
