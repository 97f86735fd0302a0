// The Photoshop image-resource reader: "8BIM" records of a Photoshop file, a
// JPEG APP13 segment or TIFF tag 0x8649.
#include "metadata/ByteCursor.h"
#include "metadata/ImageMetaData.h"
#include "metadata/NumberPattern.h"
#include "metadata/ReadState.h"

void ImageMetaData::ReadPhotoshopBlock(ByteCursor& stream, double end)
{
    if (!Photoshop)
        Photoshop = std::make_shared<PhotoshopDataObject>();
    const bool wasLittle = stream.littleEndian();
    stream.setLittleEndian(false);
    const bool log = EnableLogging();
    if (log)
        AppendToStringResult(QStringLiteral("Photoshop Block"));

    ReadState& state = *m_read;
    if (state.nesting == 0) {
        state.visitedDirectories.clear();
        state.budget = 16 * 1024 * 1024 + 4 * stream.length();
    }
    if (state.nesting >= kNestingLimit) {
        if (log)
            AppendToStringResult(QStringLiteral("### ABORTING ### Nesting deeper than %1 at position %2")
                                     .arg(kNestingLimit).arg(stream.position()));
        stream.setLittleEndian(wasLittle);
        return;
    }
    ++state.nesting;

    while (end > double(stream.position())) {
        stream.skip(4); // signature, not examined
        const QString id = stream.readAsHex(2);
        const int nameLength = stream.u8();
        stream.skip(nameLength + (nameLength % 2 == 0 ? 1 : 0));
        const qint64 length = stream.u32();
        const qint64 dataStart = stream.position();
        // Data running past the section keeps what the section holds.
        const qint64 available = std::max<qint64>(0, std::min<qint64>(length, qint64(end) - dataStart));

        bool stop = false;
        if (id == QLatin1String("040F")) {
            ColorProfile = std::make_shared<ColorProfileObject>();
            ColorProfile->Stored = QStringLiteral("In PSD");
            ColorProfile->RawData = stream.read(available);
            ColorProfile->ProcessColorProfile();
        } else if (id == QLatin1String("040C") || id == QLatin1String("0409")) {
            stream.skip(28);
            Thumbnail = std::make_shared<ThumbnailHolder>();
            Thumbnail->TIFFHeaderOffSet = qint64(TIFFHeaderOffSet);
            Thumbnail->myFile = MyFile;
            Thumbnail->setPictureData(stream.read(available - 28));
            Thumbnail->PhotoShop4Thumbnail = id == QLatin1String("0409");
        } else if (id == QLatin1String("0404")) {
            if (!IPTCData)
                IPTCData = std::make_shared<IPTCDataObject>();
            IPTCData->ReadRawData(ReadDirectIntoMemory(stream, available));
        } else if (id == QLatin1String("0422")) {
            // An EXIF block: a TIFF header and its directories.
            TIFFHeaderOffSet = double(dataStart);
            if (stream.readAsHex(2) == QLatin1String("4949"))
                stream.setLittleEndian(true);
            if (stream.readAsHex(2) != QLatin1String("002A")) {
                ErrorOccured(2, QStringLiteral("Unable to understand the data"));
                stop = true;
            } else {
                const qint64 offset = stream.u32();
                TIFFDataOffset = double(stream.position() - 8 + offset);
                if (qint64(TIFFDataOffset) != stream.position())
                    stream.seek(qint64(TIFFDataOffset));
                if (ReadBlock(stream, 0))
                    stop = true;
                else
                    stream.setLittleEndian(false);
            }
        } else {
            Photoshop->AddData(id, 0, MetaValue::bytes(stream.read(available)));
        }
        if (stop)
            break;
        if (log)
            AppendToStringResult(QStringLiteral("    ") + Photoshop->TagName(id) + QStringLiteral("; Len: ")
                                 + NumberPattern::format(double(length), QStringLiteral("-0.00")));
        stream.seek(dataStart + length + (length % 2));
        if (stream.length() <= stream.position())
            break;
    }
    --state.nesting;
    stream.setLittleEndian(wasLittle);
}
