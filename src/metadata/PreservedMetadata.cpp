// Keeping a file's metadata region byte for byte, and putting it back into
// another file of the same kind.
#include "metadata/ByteCursor.h"
#include "metadata/ImageMetaData.h"

#include "app/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace {

// A link is followed; nothing when the file is missing.
QString resolved(const QString& file)
{
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (target.isEmpty() || !QFileInfo(target).isFile())
        return {};
    return target;
}

// The StripOffsets value of a TIFF's first directory, read with the byte
// order its header names; nothing without a valid header or the entry.
std::optional<qint64> stripStart(ByteCursor& stream)
{
    stream.seek(0);
    const QString order = stream.readAsHex(2);
    if (order != QLatin1String("4949") && order != QLatin1String("4D4D"))
        return std::nullopt;
    stream.setLittleEndian(order == QLatin1String("4949"));
    if (stream.readAsHex(2) != QLatin1String("002A"))
        return std::nullopt;
    stream.seek(stream.u32());
    const int count = stream.u16();
    for (int i = 0; i < count && !stream.atEnd(); ++i) {
        const QString tag = stream.readAsHex(2);
        stream.skip(6); // type and count
        const qint64 value = stream.u32();
        if (tag == QLatin1String("0111"))
            return value;
    }
    return std::nullopt;
}

struct PsdSections {
    qint64 resourcesAt = 0;     // position of the resources' length field
    qint64 resourcesLength = 0;
};

std::optional<PsdSections> psdSections(ByteCursor& stream)
{
    stream.seek(2);
    if (stream.read(4) != QByteArray("PS\0\1", 4)) {
        qWarning("This file has a partial PS header.");
        return std::nullopt;
    }
    stream.seek(26);
    const qint64 modeLength = stream.i32();
    if (modeLength < 0)
        return std::nullopt;
    stream.skip(modeLength);
    PsdSections sections;
    sections.resourcesAt = stream.position();
    sections.resourcesLength = stream.i32();
    if (sections.resourcesLength < 0 || sections.resourcesAt + 4 + sections.resourcesLength > stream.length())
        return std::nullopt;
    return sections;
}

} // namespace

void ImageMetaData::PreserveData(const QString& file)
{
    RAWMetaData.clear();
    const QString path = resolved(file);
    if (path.isEmpty())
        return;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return;
    ByteCursor stream(&input);
    const QString signature = stream.readAsHex(2);
    if (signature == QLatin1String("FFD8")) {
        RAWMetaDataType = 1;
        for (;;) {
            const qint64 at = stream.position();
            const QString marker = stream.readAsHex(2);
            // The scan's entropy-coded bytes are no segments.
            if (marker == QLatin1String("FFD9") || marker == QLatin1String("FFDA") || !marker.startsWith(QLatin1String("FF")))
                break;
            const qint64 length = stream.u16();
            if (marker.startsWith(QLatin1String("FFE")) || marker == QLatin1String("FFFE")) {
                stream.seek(at);
                RAWMetaData += stream.read(2 + length);
            }
            stream.seek(at + 2 + length);
            if (stream.atEnd())
                break;
        }
    } else if (signature == QLatin1String("4949") || signature == QLatin1String("4D4D")) {
        stream.setLittleEndian(signature == QLatin1String("4949"));
        if (stream.readAsHex(2) != QLatin1String("002A"))
            return;
        RAWMetaDataType = 2;
        if (const std::optional<qint64> start = stripStart(stream)) {
            stream.seek(0);
            RAWMetaData = stream.read(*start);
        }
    } else if (signature == QLatin1String("3842")) {
        const std::optional<PsdSections> sections = psdSections(stream);
        if (!sections)
            return;
        RAWMetaDataType = 3;
        stream.seek(sections->resourcesAt + 4);
        RAWMetaData = stream.read(sections->resourcesLength);
    }
}

void ImageMetaData::RestoreData(const QString& file)
{
    if (RAWMetaData.isEmpty())
        return;
    const QString path = resolved(file);
    if (path.isEmpty())
        return;
    QByteArray bytes;
    {
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly))
            throw IOException(QStringLiteral("Unable to open ") + path);
        bytes = input.readAll();
    }
    ByteCursor stream(bytes);
    const QString signature = stream.readAsHex(2);
    QByteArray result;
    if (signature == QLatin1String("FFD8") && RAWMetaDataType == 1) {
        // Segments up to the image data: application and comment segments
        // are replaced, the others kept.
        QByteArray kept;
        qint64 imageStart = -1;
        while (imageStart < 0) {
            const qint64 at = stream.position();
            if (at + 2 > stream.length())
                return;
            const QString marker = stream.readAsHex(2);
            if (!marker.startsWith(QLatin1String("FF")))
                return;
            if (marker == QLatin1String("FFDB") || marker == QLatin1String("FFD9") || marker == QLatin1String("FFDA")) {
                imageStart = at;
                break;
            }
            const qint64 length = stream.u16();
            if (length < 2 || at + 2 + length > stream.length())
                return;
            if (!marker.startsWith(QLatin1String("FFE")) && marker != QLatin1String("FFFE"))
                kept += bytes.mid(at, 2 + length);
            stream.seek(at + 2 + length);
        }
        result = bytes.left(2) + RAWMetaData + kept + bytes.mid(imageStart);
    } else if ((signature == QLatin1String("4949") || signature == QLatin1String("4D4D")) && RAWMetaDataType == 2) {
        const std::optional<qint64> start = stripStart(stream);
        // Only when the image data stays where the preserved head expects it.
        if (!start || *start != RAWMetaData.size() || *start > bytes.size())
            return;
        result = RAWMetaData + bytes.mid(*start);
    } else if (signature == QLatin1String("3842") && RAWMetaDataType == 3) {
        const std::optional<PsdSections> sections = psdSections(stream);
        if (!sections)
            return;
        QByteArray length;
        for (int shift = 24; shift >= 0; shift -= 8)
            length.append(char((quint32(RAWMetaData.size()) >> shift) & 0xFF));
        result = bytes.left(sections->resourcesAt) + length + RAWMetaData
            + bytes.mid(sections->resourcesAt + 4 + sections->resourcesLength);
    } else {
        return;
    }
    QSaveFile output(path);
    if (!output.open(QIODevice::WriteOnly) || output.write(result) != result.size() || !output.commit())
        throw IOException(QStringLiteral("Unable to write ") + path);
}
