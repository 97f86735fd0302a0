// The metadata writer: the object's blocks as fresh JPEG metadata segments,
// in place of everything before an existing JPEG's image data, or in front
// of the image data of a new file. The file is rewritten whole through a
// temporary file, so a failure leaves it as it was.
#include "metadata/ByteCursor.h"
#include "metadata/ImageMetaData.h"
#include "metadata/MacRoman.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace {

constexpr qint64 kSegmentLimit = 65535; // what a 16-bit length can count
constexpr qint64 kIccChunk = 65519;     // profile bytes in one APP2 chunk
const QString kTooLarge = QStringLiteral("A metadata segment is too large for a JPEG file.");

void put16(QByteArray& out, quint32 value)
{
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

// Value 1 of a pointer tag, created as a LONG when absent.
void setPointer(TiffDataCoreClass& store, const QString& key, qint64 value)
{
    if (store.ValueCount(key))
        store.setValue(key, 1, value);
    else
        store.AddData(key, 4, MetaValue(value));
}

// What stands before an existing JPEG's image data: the segments that are
// not application or comment segments (kept), and where the image data
// begins. Nothing when the segments cannot be walked to the image data.
struct JpegLayout {
    QByteArray keptSegments;
    qint64 imageStart = 0;
};

std::optional<JpegLayout> jpegLayout(const QByteArray& file)
{
    ByteCursor stream(file);
    stream.seek(2);
    JpegLayout layout;
    for (;;) {
        const qint64 at = stream.position();
        if (at + 2 > stream.length())
            return std::nullopt;
        const QString marker = stream.readAsHex(2);
        if (!marker.startsWith(QLatin1String("FF")))
            return std::nullopt;
        if (marker == QLatin1String("FFDB") || marker == QLatin1String("FFD9") || marker == QLatin1String("FFDA")) {
            layout.imageStart = at;
            return layout;
        }
        const qint64 length = stream.u16();
        if (length < 2 || at + 2 + length > stream.length())
            return std::nullopt;
        const bool application = marker.startsWith(QLatin1String("FFE")) || marker == QLatin1String("FFFE");
        if (!application)
            layout.keptSegments += file.mid(at, 2 + length);
        stream.seek(at + 2 + length);
    }
}

} // namespace

void ImageMetaData::WriteTo(const QString& file, int kind, const QByteArray& imageData)
{
    const bool log = EnableLogging();
    QByteArray image = imageData;
    QByteArray kept;
    const bool exists = QFileInfo::exists(file);
    // The thumbnail may have to come from this very file: read it first.
    const QByteArray thumbnail = Thumbnail ? Thumbnail->PictureData() : QByteArray();

    if (exists) {
        QFile existing(file);
        if (!existing.open(QIODevice::ReadOnly)) {
            ErrorOccured(7, QStringLiteral("Unable to open file stream"));
            return;
        }
        const QByteArray bytes = existing.readAll();
        if (log)
            AppendToStringResult(QStringLiteral("Opening File: ") + QFileInfo(file).fileName() + QStringLiteral(" length: ")
                                 + QString::number(bytes.size()));
        if (!bytes.startsWith("\xFF\xD8")) {
            // TIFF, Photoshop and other files get no metadata output; they
            // are left as they are.
            ErrorOccured(9, QStringLiteral("Unknown File format."));
            return;
        }
        const std::optional<JpegLayout> layout = jpegLayout(bytes);
        if (!layout) {
            ErrorOccured(9, QStringLiteral("Unknown File format."));
            return;
        }
        kind = 1;
        kept = layout->keptSegments;
        image = bytes.mid(layout->imageStart);
    }

    QByteArray out;
    if (kind == 0)
        ErrorOccured(9, QStringLiteral("Unknown File format."));
    if (kind == 1) {
        out += writeAsHex(QStringLiteral("FFD8"));
        // 2: JFIF.
        if (JFIFData) {
            out += writeAsHex(QStringLiteral("FFE0"));
            put16(out, 16);
            out.append("JFIF\0\1\1\1", 8);
            put16(out, quint32(JFIFData->Xdensity));
            put16(out, quint32(JFIFData->Ydensity));
            out.append(char(JFIFData->Xthumbnail));
            out.append(char(JFIFData->Ythumbnail));
        }
        // 3: Exif.
        const bool withThumbnail = !thumbnail.isEmpty();
        if (!TIFFData && withThumbnail)
            TIFFData = std::make_shared<TIFFDataObject>();
        if (TIFFData) {
            if (ExifData)
                setPointer(*TIFFData, QStringLiteral("8769"), 101);
            if (ExifData && Interoperability)
                setPointer(*ExifData, QStringLiteral("A005"), 101);
            if (GPSData)
                setPointer(*TIFFData, QStringLiteral("8825"), 101);
            qint64 d = BlockSize(*TIFFData, kind);
            if (ExifData) {
                setPointer(*TIFFData, QStringLiteral("8769"), d + 8);
                d += BlockSize(*ExifData, kind);
                if (Interoperability) {
                    setPointer(*ExifData, QStringLiteral("A005"), d + 8);
                    d += BlockSize(*Interoperability, kind);
                }
            }
            if (GPSData) {
                setPointer(*TIFFData, QStringLiteral("8825"), d + 8);
                d += BlockSize(*GPSData, kind);
            }
            qint64 ifd1 = 0;
            if (withThumbnail) {
                ifd1 = d + 8;
                if (!Thumbnail->TIFFData)
                    Thumbnail->TIFFData = std::make_shared<TIFFDataObject>();
                TIFFDataObject& directory = *Thumbnail->TIFFData;
                directory.setCompression(6);
                directory.setSoftware(MetaValue::text(QByteArray("Folvane " FOLVANE_VERSION_TEXT), TextEncoding::ASCII));
                directory.setOrientation(0);
                directory.setResolutionUnit(1);
                directory.setXResolution(std::make_shared<const Rational>(72, 1, false));
                directory.setYResolution(std::make_shared<const Rational>(72, 1, false));
                setPointer(directory, QStringLiteral("0202"), thumbnail.size());
                setPointer(directory, QStringLiteral("0201"), 101);
                d += thumbnail.size() + BlockSize(directory, kind);
            }
            if (d + 16 > kSegmentLimit) {
                ErrorOccured(10, kTooLarge);
                return;
            }
            out += writeAsHex(QStringLiteral("FFE1"));
            put16(out, quint32(d + 16));
            if (log)
                AppendToStringResult(QStringLiteral("MetaDataLength: ") + QString::number(d));
            out.append("Exif\0\0", 6);
            out += writeAsHex(QStringLiteral("4D4D"));
            put16(out, 42);
            put32(out, 8);
            qint64 at = 8;
            const auto directory = [&out, &at, kind](TiffDataCoreClass& store, qint64 next) {
                const QByteArray bytes = BlockAsString(store, kind, at, next);
                out += bytes;
                at += bytes.size();
            };
            directory(*TIFFData, ifd1);
            if (ExifData) {
                directory(*ExifData, 0);
                if (Interoperability)
                    directory(*Interoperability, 0);
            }
            if (GPSData)
                directory(*GPSData, 0);
            if (withThumbnail) {
                TIFFDataObject& thumbDirectory = *Thumbnail->TIFFData;
                setPointer(thumbDirectory, QStringLiteral("0201"), ifd1 + BlockSize(thumbDirectory, kind));
                directory(thumbDirectory, 0);
                out += thumbnail;
            }
        }
        // 4: IPTC travels in the Photoshop resources.
        if (IPTCData) {
            if (!Photoshop)
                Photoshop = std::make_shared<PhotoshopDataObject>();
            const MetaValue iptc = MetaValue::bytes(IPTCData->asRawData());
            if (Photoshop->ValueCount(QStringLiteral("0404")))
                Photoshop->setValue(QStringLiteral("0404"), 1, iptc);
            else
                Photoshop->AddData(QStringLiteral("0404"), 0, iptc);
        }
        const auto simple = [&out, this](const QString& marker, const QByteArray& content) {
            if (content.size() + 2 > kSegmentLimit) {
                ErrorOccured(10, kTooLarge);
                return false;
            }
            out += writeAsHex(marker);
            put16(out, quint32(content.size() + 2));
            out += content;
            return true;
        };
        if (Photoshop && !simple(QStringLiteral("FFED"), QByteArray("Photoshop 3.0\0", 14) + Photoshop->asRawData()))
            return;
        if (!JPEGComment.isEmpty() && !simple(QStringLiteral("FFFE"), MacRoman::encode(JPEGComment)))
            return;
        if (XMP && !simple(QStringLiteral("FFE1"), QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + XMP->toByteArray(-1)))
            return;
        // 7: the profile, in as many chunks as it needs.
        if (ColorProfile) {
            const QByteArray& profile = ColorProfile->RawData;
            const qint64 chunks = std::max<qint64>(1, (profile.size() + kIccChunk - 1) / kIccChunk);
            if (chunks > 255) {
                ErrorOccured(10, kTooLarge);
                return;
            }
            for (qint64 i = 0; i < chunks; ++i) {
                QByteArray content("ICC_PROFILE\0", 12);
                content.append(char(i + 1));
                content.append(char(chunks));
                content += profile.mid(i * kIccChunk, kIccChunk);
                simple(QStringLiteral("FFE2"), content);
            }
        }
        if (DCT && !simple(QStringLiteral("FFEE"), DCT->asRawData()))
            return;
        for (const QByteArray& block : std::as_const(OtherMarker)) {
            if (block.size() < 4)
                continue;
            if (block.size() - 2 > kSegmentLimit) {
                ErrorOccured(10, kTooLarge);
                return;
            }
            out += block.left(2);
            put16(out, quint32(block.size() - 2));
            out += block.mid(3, block.size() - 4);
        }
        out += kept;
    }
    out += image;

    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly) || target.write(out) != out.size() || !target.commit()) {
        ErrorOccured(exists ? 7 : 8, exists ? QStringLiteral("Unable to open file stream") : QStringLiteral("Unable to create file stream"));
        return;
    }
    if (log)
        AppendToStringResult(QStringLiteral("Completed Writing newLength: ") + QString::number(QFileInfo(file).size()));
}
