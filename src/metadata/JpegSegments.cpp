// What the file walk does at each JPEG marker: JFIF, EXIF and XMP, Photoshop
// resources, Adobe APP14, the other application segments (kept raw, ICC
// profile chunks joined into the colour profile), comments and frame headers.
#include "metadata/ByteCursor.h"
#include "metadata/ImageMetaData.h"
#include "metadata/MacRoman.h"
#include "metadata/ReadState.h"
#include "metadata/XmpPacket.h"

namespace {
const QByteArray kXmpNamespace("http://ns.adobe.com/xap/1.0/");
}

ImageMetaData::Step ImageMetaData::jpegSegment(ByteCursor& stream, QString& tag)
{
    if (tag == QLatin1String("FFD8")) {
        if (ImageSummary->FileFormat.isEmpty())
            ImageSummary->FileFormat = QStringLiteral("JPEG");
    } else if (tag == QLatin1String("FFFE")) {
        readComment(stream);
    } else if (tag == QLatin1String("FFE0")) {
        readApp0(stream, tag);
    } else if (tag == QLatin1String("FFE1")) {
        readApp1(stream, tag);
    } else if (tag == QLatin1String("FFED")) {
        readApp13(stream, tag);
    } else if (tag == QLatin1String("FFEE")) {
        readApp14(stream);
    } else if (tag.startsWith(QLatin1String("FFE"))) {
        readOtherApp(stream, tag);
    } else if (tag == QLatin1String("FFC0") || tag == QLatin1String("FFC2")) {
        readFrame(stream);
    } else if (tag == QLatin1String("FFD9") || tag == QLatin1String("FFFF")) {
        return Step::EndWalk;
    } else if (tag == QLatin1String("FFDA")) {
        // The scan's entropy-coded bytes would read as words of their own;
        // nothing of the metadata comes after them.
        return Step::EndWalk;
    } else {
        const qint64 length = stream.u16();
        m_read->segmentLength = double(length - 2);
        stream.seek(stream.position() + length - 2);
    }
    return Step::Continue;
}

void ImageMetaData::readComment(ByteCursor& stream)
{
    const qint64 n = qint64(stream.u16()) - 2;
    m_read->segmentLength = double(n);
    JPEGComment = MacRoman::decode(stream.read(n));
    if (EnableLogging()) {
        AppendToStringResult(QStringLiteral("JPEG Comment"));
        AppendToStringResult(QStringLiteral("    ") + JPEGComment.trimmed());
    }
}

void ImageMetaData::readApp0(ByteCursor& stream, QString& tag)
{
    const qint64 n = qint64(stream.u16()) - 2;
    m_read->segmentLength = double(n);
    const qint64 dataStart = stream.position();
    const QByteArray identifier = stream.read(5);
    tag = TiffDataCoreClass::AsHex(identifier);
    if (identifier == QByteArray("JFIF\0", 5)) {
        const bool log = EnableLogging();
        if (!JFIFData && log)
            AppendToStringResult(QStringLiteral("JFIf Data"));
        JFIFData = std::make_shared<JFIFDataObject>();
        JFIFData->Version = stream.u8();
        stream.u8(); // minor version, not kept
        JFIFData->units = stream.u8();
        JFIFData->Xdensity = stream.u16();
        JFIFData->Ydensity = stream.u16();
        JFIFData->Xthumbnail = stream.u8();
        JFIFData->Ythumbnail = stream.u8();
        if (log) {
            AppendToStringResult(QStringLiteral("    Version: ") + QString::number(JFIFData->Version));
            AppendToStringResult(QStringLiteral("    Units: ") + JFIFData->unitsText());
            AppendToStringResult(QStringLiteral("    Xdensity: ") + QString::number(JFIFData->Xdensity));
            AppendToStringResult(QStringLiteral("    Ydensity: ") + QString::number(JFIFData->Ydensity));
            AppendToStringResult(QStringLiteral("    XThumbnail: ") + QString::number(JFIFData->Xthumbnail));
            AppendToStringResult(QStringLiteral("    YThumbnail: ") + QString::number(JFIFData->Ythumbnail));
        }
        ImageSummary->DPI = JFIFData->Xdensity;
    }
    stream.seek(dataStart + n);
}

void ImageMetaData::readApp1(ByteCursor& stream, QString& tag)
{
    const qint64 n = qint64(stream.u16()) - 2;
    m_read->segmentLength = double(n);
    const bool log = EnableLogging();
    if (log)
        AppendToStringResult(QStringLiteral("EXIf Length: ") + QString::number(n));
    const qint64 dataStart = stream.position();
    const QByteArray identifier = stream.read(6);
    tag = TiffDataCoreClass::AsHex(identifier);
    if (identifier.compare(QByteArray("EXIF\0\0", 6), Qt::CaseInsensitive) == 0) {
        if (log)
            AppendToStringResult(QStringLiteral("EXIf Marker, ExIf Data is Next"));
        return; // the walk's next word is the TIFF header
    }
    stream.seek(dataStart);
    if (stream.read(28) == kXmpNamespace) {
        if (log)
            AppendToStringResult(QStringLiteral("Adobe eXtensible Metadata Platform"));
        stream.skip(1);
        XMP = std::make_shared<QDomDocument>();
        QByteArray packet = stream.read(std::max<qint64>(n - 29, 0)).trimmed();
        tag = QString::fromLatin1(packet);
        const qsizetype open = packet.indexOf('<');
        packet = open < 0 ? QByteArray() : packet.mid(open);
        if (!packet.isEmpty() && packet != R"(<?xml version="1.0" encoding="UTF-8"?>)") {
            if (!XmpPacket::parse(packet, *XMP)) {
                qWarning("XMLException reading XMP data within a JPEG block.");
                if (log)
                    AppendToStringResult(QStringLiteral("Incorrect XMP Data within a JPEG block... Skipping."));
                m_read->xmpFailed = true;
            }
        }
    } else if (log) {
        AppendToStringResult(QStringLiteral("UNKNOWN FFE1 Marker: ") + QString::fromLatin1(identifier));
    }
    stream.seek(dataStart + n);
}

void ImageMetaData::readApp13(ByteCursor& stream, const QString& tag)
{
    const qint64 length = stream.u16();
    const qint64 n = length - 2;
    m_read->segmentLength = double(n);
    if (length == 0) {
        if (EnableLogging())
            AppendToStringResult(tag + QStringLiteral(" processing error, a curious tag length of zero."));
        return;
    }
    const qint64 dataStart = stream.position();
    const QByteArray identifier = stream.read(14);
    if (identifier == QByteArray("Photoshop 3.0\0", 14) && !Photoshop) {
        ReadPhotoshopBlock(stream, double(dataStart + n));
    } else if (EnableLogging()) {
        AppendToStringResult(QStringLiteral("Skipping Photoshop Block at ") + QString::number(stream.position())
                             + QStringLiteral(" of length ") + QString::number(n));
    }
    stream.seek(dataStart + n);
}

void ImageMetaData::readApp14(ByteCursor& stream)
{
    const qint64 n = qint64(stream.u16()) - 2;
    m_read->segmentLength = double(n);
    DCT = std::make_shared<DCTProfileObject>();
    DCT->fromRawData(stream.read(n));
    if (EnableLogging()) {
        AppendToStringResult(QStringLiteral("DCT Profile"));
        AppendToStringResult(QStringLiteral("    Kind: ") + DCT->Kind);
        AppendToStringResult(QStringLiteral("    Version: ") + QString::number(DCT->Version));
        AppendToStringResult(QStringLiteral("    Encoder: ") + QString::number(DCT->EncoderUsed));
        AppendToStringResult(QStringLiteral("    Flags: ") + QString::number(DCT->Flags));
        AppendToStringResult(QStringLiteral("    ColorTransformationCode: ") + QString::number(DCT->ColorTransformationCode));
    }
}

void ImageMetaData::readOtherApp(ByteCursor& stream, const QString& tag)
{
    const qint64 n = qint64(stream.u16()) - 2;
    m_read->segmentLength = double(n);
    const bool log = EnableLogging();
    if (log)
        AppendToStringResult(QStringLiteral("OtherMarker Block has the length of ") + QString::number(n));
    if (n < 2) {
        if (log)
            AppendToStringResult(QStringLiteral("Other Marker: ") + tag + QStringLiteral(" = ZERO LENGTH"));
        return;
    }
    const QByteArray data = stream.read(n);
    QByteArray entry;
    entry.reserve(data.size() + 4);
    entry.append(char(0xFF));
    entry.append(char(tag.mid(2, 2).toUInt(nullptr, 16)));
    entry.append('\0');
    entry.append(data);
    entry.append('\0');
    const QByteArray identifier = entry.constData() + 3; // up to its zero byte
    if (log)
        AppendToStringResult(QStringLiteral("Other Marker: ") + tag + QStringLiteral(" = ") + QString::fromLatin1(identifier));
    if (identifier == "ICC_PROFILE")
        addIccChunk(tag, data);
    else
        OtherMarker.append(entry);
}

void ImageMetaData::addIccChunk(const QString& tag, const QByteArray& data)
{
    // Identifier (12 bytes), sequence number, chunk count, profile bytes.
    if (data.size() < 14)
        return;
    const int sequence = uchar(data.at(12));
    const int count = uchar(data.at(13));
    ReadState& state = *m_read;
    if (state.iccChunks.isEmpty())
        state.iccCount = count;
    if (count != state.iccCount || sequence < 1 || sequence > count || state.iccChunks.contains(sequence))
        return; // a chunk of another profile, or one seen already
    state.iccChunks.insert(sequence, data.mid(14));
    state.iccMarker = tag;
    if (state.iccChunks.size() != count)
        return;
    // All chunks are in: joined by sequence number, the profile replaces
    // any found earlier in the TIFF or Photoshop blocks.
    ColorProfile = std::make_shared<ColorProfileObject>();
    ColorProfile->Stored = QStringLiteral("In ") + tag + QStringLiteral(" marker");
    for (const QByteArray& part : std::as_const(state.iccChunks))
        ColorProfile->RawData.append(part);
    ColorProfile->PartCount = sequence;
    ColorProfile->MaxParts = count;
    ColorProfile->ProcessColorProfile();
    state.iccChunks.clear();
    state.iccCount = 0;
}

void ImageMetaData::readFrame(ByteCursor& stream)
{
    const qint64 n = qint64(stream.u16()) - 2;
    m_read->segmentLength = double(n);
    const qint64 dataStart = stream.position();
    ImageSummaryObject& summary = *ImageSummary;
    summary.Depth = stream.u8();
    summary.Height = stream.u16();
    summary.Width = stream.u16();
    const int components = stream.u8();
    switch (components) {
    case 4: summary.ColorSpace = ImageSummaryObject::ColorSpaceCMYK(); break;
    case 3: summary.ColorSpace = ImageSummaryObject::ColorSpaceRGB(); break;
    case 1: summary.ColorSpace = ImageSummaryObject::ColorSpaceGrayScale(); break;
    default: summary.ColorSpace = QStringLiteral("Unknown value in FFC0: ") + QString::number(components); break;
    }
    stream.seek(dataStart + n);
    if (EnableLogging()) {
        AppendToStringResult(QStringLiteral("startOfFrameMarker"));
        AppendToStringResult(QStringLiteral("    ColorSpace: ") + summary.ColorSpace);
        AppendToStringResult(QStringLiteral("    Depth: ") + QString::number(summary.Depth));
        AppendToStringResult(QStringLiteral("    Width: ") + QString::number(summary.Width));
        AppendToStringResult(QStringLiteral("    height: ") + QString::number(summary.Height));
    }
}
