#include "editor/strip/ExifCaptureDate.h"

#include <QString>

namespace {

// A bounds-checked reader of one TIFF structure.
class TiffReader {
public:
    explicit TiffReader(const QByteArray& exif)
    {
        if (exif.size() < 14 || !exif.startsWith(QByteArrayLiteral("Exif\0\0")))
            return;
        m_data = reinterpret_cast<const uchar*>(exif.constData()) + 6;
        m_size = exif.size() - 6;
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_little = true;
        else if (m_data[0] == 'M' && m_data[1] == 'M')
            m_little = false;
        else
            m_size = 0;
        if (m_size && u16(2) != 42)
            m_size = 0;
    }

    bool valid() const { return m_size > 0; }
    bool in(qint64 offset, qint64 length) const { return offset >= 0 && length >= 0 && offset + length <= m_size; }

    quint32 u16(qint64 at) const
    {
        if (!in(at, 2))
            return 0;
        return m_little ? quint32(m_data[at] | (m_data[at + 1] << 8)) : quint32((m_data[at] << 8) | m_data[at + 1]);
    }
    quint32 u32(qint64 at) const
    {
        if (!in(at, 4))
            return 0;
        return m_little ? quint32(m_data[at]) | quint32(m_data[at + 1]) << 8 | quint32(m_data[at + 2]) << 16
                              | quint32(m_data[at + 3]) << 24
                        : quint32(m_data[at]) << 24 | quint32(m_data[at + 1]) << 16 | quint32(m_data[at + 2]) << 8
                              | quint32(m_data[at + 3]);
    }

    qint64 firstDirectory() const { return valid() ? qint64(u32(4)) : -1; }

    // The entry of `tag` in the directory at `dir`, -1 when absent.
    qint64 entry(qint64 dir, quint32 tag) const
    {
        if (!in(dir, 2))
            return -1;
        const quint32 count = u16(dir);
        for (quint32 i = 0; i < count; ++i) {
            const qint64 at = dir + 2 + qint64(i) * 12;
            if (!in(at, 12))
                return -1;
            if (u16(at) == tag)
                return at;
        }
        return -1;
    }

    // An ASCII value ("YYYY:MM:DD HH:MM:SS").
    QString text(qint64 entryAt) const
    {
        if (entryAt < 0 || u16(entryAt + 2) != 2)
            return {};
        const quint32 length = u32(entryAt + 4);
        const qint64 at = length <= 4 ? entryAt + 8 : qint64(u32(entryAt + 8));
        if (!in(at, length))
            return {};
        QByteArray bytes(reinterpret_cast<const char*>(m_data + at), int(length));
        const int end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
        return QString::fromLatin1(bytes).trimmed();
    }

private:
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    bool m_little = true;
};

std::optional<QDateTime> parseDate(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

} // namespace

std::optional<QDateTime> ExifCaptureDate::fromExifBlock(const QByteArray& exif)
{
    const TiffReader tiff(exif);
    const qint64 ifd0 = tiff.firstDirectory();
    if (ifd0 < 0)
        return std::nullopt;
    const qint64 exifPointer = tiff.entry(ifd0, 0x8769);
    if (exifPointer >= 0) {
        if (auto original = parseDate(tiff.text(tiff.entry(qint64(tiff.u32(exifPointer + 8)), 0x9003))))
            return original;
    }
    return parseDate(tiff.text(tiff.entry(ifd0, 0x0132)));
}

bool ExifCaptureDate::hasTiffDirectory(const QByteArray& exif)
{
    const TiffReader tiff(exif);
    const qint64 ifd0 = tiff.firstDirectory();
    return ifd0 >= 0 && tiff.in(ifd0, 2) && tiff.u16(ifd0) > 0;
}
