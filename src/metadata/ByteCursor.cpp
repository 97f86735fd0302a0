#include "metadata/ByteCursor.h"

#include "app/Exceptions.h"

#include <QIODevice>
#include <cstring>

namespace {
constexpr qint64 kWindow = 64 * 1024;
}

ByteCursor::ByteCursor(const QByteArray& buffer) : m_buffer(buffer), m_length(buffer.size()) {}

ByteCursor::ByteCursor(QIODevice* device) : m_device(device), m_windowStart(0), m_length(device ? device->size() : 0)
{
    if (!device)
        throw NilObjectException(QStringLiteral("No device to read"));
}

bool ByteCursor::load(qint64 at)
{
    if (at < 0 || at >= end())
        return false;
    if (!m_device)
        return true;
    if (at >= m_windowStart && at < m_windowStart + m_buffer.size())
        return true;
    const qint64 start = at;
    const qint64 size = std::min(kWindow, m_length - start);
    if (!m_device->seek(start))
        throw IOException(QStringLiteral("Unable to move in the file"));
    m_buffer.resize(size);
    const qint64 got = m_device->read(m_buffer.data(), size);
    if (got < 0)
        throw IOException(QStringLiteral("Unable to read the file"));
    m_buffer.resize(got);
    m_windowStart = start;
    if (got == 0) {
        // The file shrank under us: what is gone reads as past its end.
        m_length = start;
        return false;
    }
    return true;
}

void ByteCursor::readRaw(qint64 at, uchar* out, int count)
{
    for (int i = 0; i < count; ++i) {
        const qint64 where = at + i;
        if (where >= end() || !load(where)) {
            out[i] = 0;
            continue;
        }
        const qint64 offset = m_device ? where - m_windowStart : where;
        // Copy a run from the window at once.
        const int run = int(std::min<qint64>(count - i, m_buffer.size() - offset));
        std::memcpy(out + i, m_buffer.constData() + offset, size_t(run));
        i += run - 1;
    }
}

quint8 ByteCursor::u8()
{
    uchar b = 0;
    readRaw(m_position, &b, 1);
    m_position += 1;
    return b;
}

quint16 ByteCursor::u16()
{
    uchar b[2];
    readRaw(m_position, b, 2);
    m_position += 2;
    return m_littleEndian ? quint16(b[0] | (b[1] << 8)) : quint16((b[0] << 8) | b[1]);
}

quint32 ByteCursor::u32()
{
    uchar b[4];
    readRaw(m_position, b, 4);
    m_position += 4;
    return m_littleEndian ? quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24)
                          : (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

QByteArray ByteCursor::read(qint64 count)
{
    if (count <= 0)
        return {};
    const qint64 available = std::min(count, remaining());
    QByteArray out;
    if (available > 0) {
        if (!m_device) {
            out = m_buffer.mid(m_position, available);
        } else {
            out.resize(available);
            qint64 done = 0;
            while (done < available) {
                const int chunk = int(std::min<qint64>(available - done, kWindow));
                readRaw(m_position + done, reinterpret_cast<uchar*>(out.data()) + done, chunk);
                done += chunk;
            }
        }
    }
    m_position += count;
    return out;
}

QString ByteCursor::readAsHex(int count)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text(count * 2, QLatin1Char('0'));
    for (int i = 0; i < count; ++i) {
        const quint8 b = u8();
        const int slot = m_littleEndian ? count - 1 - i : i;
        text[slot * 2] = QLatin1Char(digits[b >> 4]);
        text[slot * 2 + 1] = QLatin1Char(digits[b & 0xF]);
    }
    return text;
}

QByteArray ByteCursor::cString(qint64 limit)
{
    const qint64 stop = limit < 0 ? end() : std::min(limit, end());
    QByteArray out;
    while (m_position < stop) {
        const quint8 b = u8();
        if (b == 0)
            return out;
        out.append(char(b));
    }
    return out;
}
