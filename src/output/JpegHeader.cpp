#include "output/JpegHeader.h"

#include "app/Exceptions.h"

#include <QFile>
#include <map>

namespace {

QByteArray readExactly(QFile& file, qint64 count, const QString& path)
{
    QByteArray bytes = file.read(count);
    if (bytes.size() != count)
        throw UnsupportedFormatException(QStringLiteral("The JPEG file ends early: ") + path);
    return bytes;
}

int word(const QByteArray& b, int at)
{
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

bool isFrameMarker(int marker)
{
    // SOF0…SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

namespace JpegHeaders {

JpegHeader read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Cannot read ") + path);
    const QByteArray soi = file.read(2);
    if (soi.size() != 2 || static_cast<unsigned char>(soi[0]) != 0xFF || static_cast<unsigned char>(soi[1]) != 0xD8)
        throw UnsupportedFormatException(QStringLiteral("Not a JPEG file: ") + path);

    JpegHeader header;
    std::map<int, QByteArray> iccChunks;
    for (;;) {
        QByteArray head = readExactly(file, 2, path);
        while (static_cast<unsigned char>(head[1]) == 0xFF) // fill bytes
            head = head.mid(1) + readExactly(file, 1, path);
        if (static_cast<unsigned char>(head[0]) != 0xFF)
            throw UnsupportedFormatException(QStringLiteral("Broken JPEG marker in ") + path);
        const int marker = static_cast<unsigned char>(head[1]);
        if (marker == 0xD9 || marker == 0xDA)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        const int length = word(readExactly(file, 2, path), 0);
        if (length < 2)
            throw UnsupportedFormatException(QStringLiteral("Broken JPEG segment in ") + path);
        const QByteArray body = readExactly(file, length - 2, path);
        if (marker == 0xE2 && body.startsWith(QByteArray("ICC_PROFILE\0", 12)) && body.size() > 14) {
            iccChunks[static_cast<unsigned char>(body[12])] = body.mid(14);
        } else if (isFrameMarker(marker) && body.size() >= 6) {
            header.height = word(body, 1);
            header.width = word(body, 3);
            header.components = static_cast<unsigned char>(body[5]);
            break;
        }
    }
    for (const auto& [sequence, chunk] : iccChunks)
        header.icc += chunk;
    if (header.width <= 0 || header.height <= 0 || header.components <= 0)
        throw UnsupportedFormatException(QStringLiteral("No JPEG frame in ") + path);
    return header;
}

} // namespace JpegHeaders
