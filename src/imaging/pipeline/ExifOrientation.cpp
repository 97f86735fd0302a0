#include "imaging/pipeline/ExifOrientation.h"

#include <QTransform>
#include <new>
#include <optional>

namespace {
constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kTypeShort = 3;

class TiffReader {
public:
    TiffReader(const uchar* data, qsizetype size) : m_data(data), m_size(size) {}

    bool readByteOrder()
    {
        if (m_size < 8)
            return false;
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_littleEndian = true;
        else if (m_data[0] == 'M' && m_data[1] == 'M')
            m_littleEndian = false;
        else
            return false;
        return u16(2) == std::optional<quint16>(42);
    }

    std::optional<quint16> u16(qsizetype offset) const
    {
        if (offset < 0 || offset + 2 > m_size)
            return std::nullopt;
        const uchar* p = m_data + offset;
        return m_littleEndian ? quint16(p[0] | (p[1] << 8)) : quint16((p[0] << 8) | p[1]);
    }

    std::optional<quint32> u32(qsizetype offset) const
    {
        if (offset < 0 || offset + 4 > m_size)
            return std::nullopt;
        const uchar* p = m_data + offset;
        return m_littleEndian ? quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24)
                              : (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    }

private:
    const uchar* m_data;
    qsizetype m_size;
    bool m_littleEndian = true;
};
} // namespace

int ExifOrientation::fromExifBlock(const QByteArray& exif)
{
    if (exif.size() < 6 || !exif.startsWith(QByteArray("Exif\0\0", 6)))
        return 0;
    TiffReader tiff(reinterpret_cast<const uchar*>(exif.constData()) + 6, exif.size() - 6);
    if (!tiff.readByteOrder())
        return 0;
    const auto ifd0 = tiff.u32(4);
    if (!ifd0)
        return 0;
    const auto count = tiff.u16(qsizetype(*ifd0));
    if (!count)
        return 0;
    for (quint16 i = 0; i < *count; ++i) {
        const qsizetype entry = qsizetype(*ifd0) + 2 + qsizetype(i) * 12;
        const auto tag = tiff.u16(entry);
        if (!tag)
            return 0;
        if (*tag != kOrientationTag)
            continue;
        const auto type = tiff.u16(entry + 2);
        const auto value = tiff.u16(entry + 8);
        return (type && *type == kTypeShort && value) ? int(*value) : 0;
    }
    return 0;
}

namespace {
QImage transformedPicture(int orientation, const QImage& picture)
{
    const auto turned = [&picture](int degreesClockwise) {
        return picture.transformed(QTransform().rotate(degreesClockwise));
    };
    switch (orientation) {
    case 2:
        return picture.mirrored(true, false);
    case 3:
        return picture.mirrored(true, true);
    case 4:
        return picture.mirrored(false, true);
    case 5:
        return turned(90).mirrored(true, false);
    case 6:
        return turned(90);
    case 7:
        return turned(270).mirrored(true, false);
    case 8:
        return turned(270);
    default:
        return picture;
    }
}
} // namespace

QImage ModuleImage::adjustForEXIFRotation(int orientation, const QImage& picture)
{
    if (picture.isNull())
        return picture;
    const QImage upright = transformedPicture(orientation, picture);
    if (upright.isNull())
        throw std::bad_alloc(); // QImage answers a failed allocation with a null picture
    return upright;
}

QImage ModuleImage::adjustForEXIFRotation(const QByteArray& exifBlock, const QImage& picture)
{
    return adjustForEXIFRotation(ExifOrientation::fromExifBlock(exifBlock), picture);
}
