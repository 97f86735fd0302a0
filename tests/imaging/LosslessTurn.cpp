#include "LosslessTurn.h"

#include "JpegFixtures.h"

#include <turbojpeg.h>

QByteArray JpegFixtures::losslessTurn(const QByteArray& jpeg, int degrees)
{
    tjtransform transform{};
    transform.op = degrees == 90 ? TJXOP_ROT90 : degrees == 180 ? TJXOP_ROT180 : degrees == 270 ? TJXOP_ROT270 : -1;
    if (transform.op < 0)
        return QByteArray();
    tjhandle handle = tjInitTransform();
    if (!handle)
        return QByteArray();
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const int failed = tjTransform(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                   static_cast<unsigned long>(jpeg.size()), 1, &out, &outSize, &transform, 0);
    QByteArray turned;
    if (failed == 0 && out)
        turned = QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize));
    tjFree(out);
    tjDestroy(handle);
    return turned;
}

QByteArray JpegFixtures::withOrientationTag(QByteArray jpeg, int orientation)
{
    // The APP1 EXIF segment's TIFF header, then IFD0's entries: the tag
    // 0x0112 holds one SHORT inline.
    const qsizetype exif = jpeg.indexOf(QByteArray("Exif\0\0", 6));
    if (exif < 0) {
        // No EXIF block: one is added after the JFIF segment, in Motorola
        // byte order, as tag editors add it.
        qsizetype at = 2;
        if (jpeg.size() > 6 && quint8(jpeg.at(2)) == 0xFF && quint8(jpeg.at(3)) == 0xE0)
            at = 4 + ((quint8(jpeg.at(4)) << 8) | quint8(jpeg.at(5)));
        const QByteArray block = exifBlock(orientation, true);
        QByteArray segment("\xFF\xE1", 2);
        segment.append(char((block.size() + 2) >> 8)).append(char((block.size() + 2) & 0xFF)).append(block);
        return jpeg.insert(at, segment);
    }
    const qsizetype tiff = exif + 6;
    if (tiff + 8 > jpeg.size())
        return QByteArray();
    const bool big = jpeg.at(tiff) == 'M';
    const auto u16 = [&](qsizetype at) {
        const int a = quint8(jpeg.at(at));
        const int b = quint8(jpeg.at(at + 1));
        return big ? (a << 8) | b : (b << 8) | a;
    };
    const auto u32 = [&](qsizetype at) { return big ? (u16(at) << 16) | u16(at + 2) : (u16(at + 2) << 16) | u16(at); };
    const qsizetype ifd = tiff + u32(tiff + 4);
    if (ifd + 2 > jpeg.size())
        return QByteArray();
    const int entries = u16(ifd);
    for (int e = 0; e < entries; ++e) {
        const qsizetype entry = ifd + 2 + 12 * e;
        if (entry + 12 > jpeg.size())
            return QByteArray();
        if (u16(entry) != 0x0112)
            continue;
        const qsizetype value = entry + 8;
        jpeg[value] = char(big ? 0 : orientation);
        jpeg[value + 1] = char(big ? orientation : 0);
        return jpeg;
    }
    return QByteArray();
}
