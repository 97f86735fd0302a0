// The file reader: walks a file two bytes at a time and hands each metadata
// block to its reader (JPEG segments, TIFF structures, PNG chunks, the
// Photoshop file header).
#include "metadata/ByteCursor.h"
#include "metadata/ImageMetaData.h"
#include "metadata/ReadState.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cmath>

namespace {
qint64 microseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.nsecsElapsed() / 1000;
}
} // namespace

void ImageMetaData::ReadFile(const QString& file, bool stopAfterTIFF)
{
    const qint64 started = microseconds();
    timeTaken = double(started);
    if (file.isEmpty()) {
        timeTaken = double(microseconds() - started);
        if (EnableLogging())
            AppendToStringResult(QStringLiteral("Completed in ") + QString::number(qint64(timeTaken)) + QStringLiteral(" Microseconds"));
        return;
    }
    // A link is followed to what it leads to; a dangling link or a missing
    // file is no file to read.
    QFileInfo info(file);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (target.isEmpty() || !QFileInfo(target).exists() || QFileInfo(target).isDir())
        return;

    QFile stream(target);
    if (!stream.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        ErrorOccured(0, QStringLiteral("Unable to read file."));
        timeTaken = double(microseconds() - started);
        return;
    }
    if (stream.size() == 0) {
        ErrorOccured(1, QStringLiteral("File is empty."));
        timeTaken = double(microseconds() - started);
        return;
    }
    ByteCursor cursor(&stream);
    MyFile = target;
    if (EnableLogging())
        AppendToStringResult(QStringLiteral("Reading file: ") + target);
    *m_read = ReadState();
    m_read->budget = 16 * 1024 * 1024 + 4 * cursor.length();
    ImageSummary = std::make_shared<ImageSummaryObject>();
    walk(cursor, QFileInfo(target).fileName(), stopAfterTIFF);
}

void ImageMetaData::ReadBuffer(const QByteArray& bytes, const QString& name, bool stopAfterTIFF)
{
    const qint64 started = microseconds();
    timeTaken = double(started);
    if (bytes.isEmpty()) {
        ErrorOccured(1, QStringLiteral("File is empty."));
        timeTaken = double(microseconds() - started);
        return;
    }
    ByteCursor cursor(bytes);
    MyFile.clear();
    *m_read = ReadState();
    m_read->budget = 16 * 1024 * 1024 + 4 * cursor.length();
    ImageSummary = std::make_shared<ImageSummaryObject>();
    walk(cursor, name, stopAfterTIFF);
}

QString ImageMetaData::directoryStop() const
{
    return m_read->directoryStop;
}

bool ImageMetaData::ReadExifBlock(const QByteArray& exifBlock)
{
    *m_read = ReadState();
    if (exifBlock.size() < 8 || !exifBlock.startsWith(QByteArray("Exif\0\0", 6))) {
        m_read->directoryStop = QStringLiteral("no TIFF header");
        return false;
    }
    ByteCursor cursor(exifBlock);
    cursor.seek(6);
    const QString mark = cursor.readAsHex(2);
    if (mark != QLatin1String("4D4D") && mark != QLatin1String("4949")) {
        m_read->directoryStop = QStringLiteral("no TIFF header");
        return false;
    }
    *m_read = ReadState();
    m_read->budget = 16 * 1024 * 1024 + 4 * cursor.length();
    m_read->segmentLength = double(exifBlock.size());
    readTiffHeader(cursor, mark, QString(), true);
    return TIFFData != nullptr;
}

void ImageMetaData::walk(ByteCursor& stream, const QString& name, bool stopAfterTIFF)
{
    const qint64 started = qint64(timeTaken);
    stream.setLittleEndian(false);
    QString tag;
    const bool log = EnableLogging();
    for (;;) {
        const qint64 wordStart = stream.position();
        tag = stream.readAsHex(2);
        if (log) {
            AppendToStringResult(tag);
            if (tag.startsWith(QLatin1String("FF")))
                AppendToStringResult(QStringLiteral("TagID: ") + tag + QStringLiteral(" at (") + QString::number(wordStart) + QLatin1Char(')'));
        }
        Step step = Step::Continue;
        if (tag == QLatin1String("8950")) {
            readPng(stream);
            step = Step::EndWalk;
        } else if (tag == QLatin1String("3842")) {
            readPhotoshopFile(stream);
            step = Step::EndWalk;
        } else if (tag == QLatin1String("4D4D") || tag == QLatin1String("4949")) {
            step = readTiffHeader(stream, tag, name, stopAfterTIFF);
            if (step == Step::Return)
                return;
        } else if (tag.startsWith(QLatin1String("FF"))) {
            step = jpegSegment(stream, tag);
        } else {
            // Not a marker: skipped by the length it would have.
            const qint64 length = stream.u16();
            m_read->segmentLength = double(length - 2);
            stream.seek(stream.position() + length - 2);
            if (length - 2 < 2)
                step = Step::EndWalk;
        }
        if (step == Step::EndWalk)
            break;
        // Every step moves forward; one that would not ends the walk.
        if (stream.position() <= wordStart)
            break;
    }
    endStep(tag, started);
}

ImageMetaData::Step ImageMetaData::readTiffHeader(ByteCursor& stream, const QString& mark, const QString& name,
                                                  bool stopAfterTIFF)
{
    const qint64 headerAt = stream.position() - 2;
    TIFFHeaderOffSet = double(headerAt);
    if (EnableLogging())
        AppendToStringResult(QStringLiteral("TIFFHeaderOffSet: ") + QString::number(headerAt));
    if (mark == QLatin1String("4949"))
        stream.setLittleEndian(true);
    const QString magic = stream.readAsHex(2);
    if (magic != QLatin1String("002A") && magic != QLatin1String("0055")) {
        m_read->directoryStop = QStringLiteral("no TIFF header");
        ErrorOccured(2, QStringLiteral("A non standard TIFF header"));
        stream.setLittleEndian(false);
        return Step::EndWalk;
    }
    const qint64 offset = stream.u32();
    TIFFDataOffset = double(stream.position() - 8 + offset);
    if (qint64(TIFFDataOffset) != stream.position())
        stream.seek(qint64(TIFFDataOffset));
    const double segmentEnd = TIFFHeaderOffSet + m_read->segmentLength - 6;
    {
        // The TIFF data of an EXIF segment is read within the segment: a
        // directory that claims more entries than it holds, or an offset
        // past its end, reads nothing of the segments after it (their
        // bytes read as entries would give the photo tags it has not).
        const qint64 outerEnd = stream.endSet();
        const auto endAgain = qScopeGuard([&stream, outerEnd] { stream.setEnd(outerEnd); });
        if (segmentEnd > headerAt && (outerEnd < 0 || qint64(segmentEnd) < outerEnd))
            stream.setEnd(qint64(segmentEnd));
        if (ReadBlock(stream, 0))
            return Step::Return;
    }
    if (segmentEnd > 0)
        stream.seek(qint64(segmentEnd));
    stream.setLittleEndian(false);
    if (TIFFData && ImageSummary)
        tiffSummary(name);
    // The walk never moves back over what it has read.
    if (stream.position() <= headerAt)
        return Step::EndWalk;
    return stopAfterTIFF ? Step::EndWalk : Step::Continue;
}

void ImageMetaData::tiffSummary(const QString& name)
{
    ImageSummaryObject& summary = *ImageSummary;
    if (summary.FileFormat.isEmpty()) {
        if (name.right(4).compare(QLatin1String(".CR2"), Qt::CaseInsensitive) == 0)
            summary.FileFormat = QStringLiteral("Canon CR2");
        else if (!TIFFData->DNGVersion().isEmpty())
            summary.FileFormat = QStringLiteral("Adobe DNG");
        else
            summary.FileFormat = QStringLiteral("TIFF");
    }
    TIFFDataObject* source = TIFFData.get();
    if (SubIFD && TIFFData->NewSubFileType() == 1 && SubIFD->NewSubFileType() == 0)
        source = SubIFD.get();
    summary.Width = cutToInteger(source->ImageWidth());
    summary.Height = cutToInteger(source->ImageLength());
    const int unit = source->ResolutionUnit();
    const double resolution = source->XResolution()->Value();
    if (unit == 2)
        summary.DPI = cutToInteger(resolution);
    else if (unit == 3)
        summary.DPI = cutToInteger(resolution * 2.54);
    summary.Depth = source->BitsPerSample();
    if (source->PhotometricInterpretation() < 2)
        summary.ColorSpace = source->BitsPerSample() > 1 ? ImageSummaryObject::ColorSpaceGrayScale()
                                                         : ImageSummaryObject::ColorSpaceBlackWhite();
    else
        summary.ColorSpace = source->StringValue(QStringLiteral("0106"));
}

void ImageMetaData::readPng(ByteCursor& stream)
{
    ImageSummaryObject& summary = *ImageSummary;
    if (summary.FileFormat.isEmpty())
        summary.FileFormat = QStringLiteral("PNG");
    stream.skip(6);
    const bool log = EnableLogging();
    for (;;) {
        const qint64 length = stream.u32();
        const QByteArray type = stream.read(4);
        const qint64 dataStart = stream.position();
        if (log)
            AppendToStringResult(QStringLiteral("PNG Chunk: ") + QString::fromLatin1(type) + QLatin1Char(' ') + QString::number(length));
        if (stream.length() < dataStart + length)
            return;
        const qint64 dataEnd = dataStart + length;
        if (type == "iTXt") {
            const QByteArray keyword = stream.cString(dataEnd);
            stream.skip(2); // compression flag and method
            stream.cString(dataEnd); // language tag
            stream.cString(dataEnd); // translated keyword
            const QByteArray text = stream.read(std::max<qint64>(dataEnd - stream.position(), 0));
            if (keyword == "XML:com.adobe.xmp")
                ProcessXMPData(text);
        } else if (type.compare("IHDR", Qt::CaseInsensitive) == 0) {
            summary.Width = stream.i32();
            summary.Height = stream.i32();
            summary.Depth = stream.u8();
            switch (stream.u8()) {
            case 0:
            case 4: summary.ColorSpace = ImageSummaryObject::ColorSpaceGrayScale(); break;
            case 2:
            case 6: summary.ColorSpace = ImageSummaryObject::ColorSpaceRGB(); break;
            case 3: summary.ColorSpace = ImageSummaryObject::ColorSpaceIndexed(); break;
            default: break;
            }
        }
        // The next chunk follows this one's data and CRC.
        stream.seek(dataEnd + 4);
        if (stream.position() >= stream.length())
            return;
    }
}

void ImageMetaData::readPhotoshopFile(ByteCursor& stream)
{
    const QByteArray rest = stream.read(4);
    if (rest != QByteArray("PS\0\1", 4)) {
        qWarning("This file has a partial PS header.");
        return;
    }
    ImageSummaryObject& summary = *ImageSummary;
    if (summary.FileFormat.isEmpty())
        summary.FileFormat = QStringLiteral("Photoshop");
    stream.skip(8);
    summary.Height = stream.i32();
    summary.Width = stream.i32();
    summary.Depth = stream.i16();
    switch (stream.i16()) {
    case 0: summary.ColorSpace = ImageSummaryObject::ColorSpaceBlackWhite(); break;
    case 1: summary.ColorSpace = ImageSummaryObject::ColorSpaceGrayScale(); break;
    case 2: summary.ColorSpace = ImageSummaryObject::ColorSpaceIndexed(); break;
    case 3: summary.ColorSpace = ImageSummaryObject::ColorSpaceRGB(); break;
    case 4: summary.ColorSpace = ImageSummaryObject::ColorSpaceCMYK(); break;
    case 7: summary.ColorSpace = ImageSummaryObject::ColorSpaceMultichannel(); break;
    case 8: summary.ColorSpace = ImageSummaryObject::ColorSpaceDuotone(); break;
    case 9: summary.ColorSpace = ImageSummaryObject::ColorSpaceLab(); break;
    default: summary.ColorSpace = ImageSummaryObject::ColorSpaceUnknown(); break;
    }
    if (EnableLogging()) {
        AppendToStringResult(QStringLiteral("Photoshop Marker"));
        AppendToStringResult(QStringLiteral("    ColorSpace: ") + summary.ColorSpace);
        AppendToStringResult(QStringLiteral("    Depth: ") + QString::number(summary.Depth));
        AppendToStringResult(QStringLiteral("    Width: ") + QString::number(summary.Width));
        AppendToStringResult(QStringLiteral("    height: ") + QString::number(summary.Height));
    }
    const qint64 modeLength = stream.u32();
    stream.skip(modeLength);
    const qint64 resources = stream.u32();
    ReadPhotoshopBlock(stream, double(stream.position() + resources));
}

void ImageMetaData::endStep(const QString& lastTag, qint64 started)
{
    if (EnableLogging())
        AppendToStringResult(QStringLiteral("Last Tag: ") + lastTag);
    if (m_read->xmpFailed)
        XMP.reset();
    else
        ProcessXMPData(QByteArray());
    timeTaken = double(microseconds() - started);
    if (EnableLogging())
        AppendToStringResult(QStringLiteral("Completed in ") + QString::number(qint64(timeTaken)) + QStringLiteral(" Microseconds"));
}
