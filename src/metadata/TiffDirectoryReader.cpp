// The directory reader: one TIFF image file directory and every directory
// reachable from it, into the tag stores of ImageMetaData.
#include "metadata/ByteCursor.h"
#include "metadata/ImageMetaData.h"
#include "metadata/ReadState.h"

#include <functional>

namespace {

constexpr int kFirst = 0, kThumbnail = 1, kExif = -1, kGps = -2, kInterop = -3, kSubIfd = -4;

QString blockName(int blockType)
{
    switch (blockType) {
    case kFirst: return QStringLiteral("TIFF Data");
    case kThumbnail: return QStringLiteral("Thumbnail Data");
    case kExif: return QStringLiteral("EXIf Data");
    case kGps: return QStringLiteral("GPS Data");
    case kInterop: return QStringLiteral("Interoperability Data");
    default: return QStringLiteral("SubIFD Data");
    }
}

// The directory in words, for the reason a reading stopped.
QString directoryName(int blockType)
{
    switch (blockType) {
    case kFirst: return QStringLiteral("the first image directory");
    case kThumbnail: return QStringLiteral("the thumbnail directory");
    case kExif: return QStringLiteral("the EXIF directory");
    case kGps: return QStringLiteral("the GPS directory");
    case kInterop: return QStringLiteral("the interoperability directory");
    default: return QStringLiteral("a sub-directory");
    }
}

// Bytes per value of the types read value by value; 0 for the others.
int valueSize(int type)
{
    switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: return 8;
    default: return 0;
    }
}

bool outOfLine(int type, qint64 count)
{
    if (count > 4 || type == 5 || type == 10)
        return true;
    if ((type == 3 || type == 8) && count > 2)
        return true;
    return (type == 4 || type == 9 || type == 11) && count > 1;
}

struct Pointer {
    const char* key;
    int blockType;
    const char* offsetLine;
    const char* refusal;
};
constexpr Pointer kPointers[] = {
    {"8769", kExif, "    !EXIf Offset:", "### ABORTING ### EXIf Tag has been specified in the EXIf Block."},
    {"8825", kGps, "    !GPS Offset:", "### ABORTING ### GPS Tag has been specified in the GPS Block."},
    {"A005", kInterop, "    !Interoperability Offset:",
     "### ABORTING ### Interoperability Tag has been specified in the Interoperability Block."},
    {"014A", kSubIfd, "    !SubIFD Offset:", "### ABORTING ### !SubIFD Tag has been specified in the !SubIFD Block."},
};

// Keeps the count of directories and resource blocks being read.
struct NestingGuard {
    explicit NestingGuard(int& nesting) : nesting(nesting) { ++nesting; }
    ~NestingGuard() { --nesting; }
    int& nesting;
};

} // namespace

bool ImageMetaData::ReadBlock(ByteCursor& stream, int blockType)
{
    ReadState& state = *m_read;
    if (state.nesting == 0) {
        // A reading of its own: fresh cycle memory and work budget.
        state.visitedDirectories.clear();
        state.budget = 16 * 1024 * 1024 + 4 * stream.length();
    }
    const bool log = EnableLogging();
    const qint64 start = stream.position();
    // The first stop of a reading is the one said.
    const auto stopped = [&state](const QString& why) {
        if (state.directoryStop.isEmpty())
            state.directoryStop = why;
    };
    if (state.nesting >= kNestingLimit) {
        stopped(QStringLiteral("its directories lie more than %1 deep").arg(kNestingLimit));
        if (log)
            AppendToStringResult(QStringLiteral("### ABORTING ### Nesting deeper than %1 at position %2").arg(kNestingLimit).arg(start));
        return true;
    }
    if (state.visitedDirectories.contains(start)) {
        if (log)
            AppendToStringResult(QStringLiteral("### ABORTING ### Directory at position %1 has been read already.").arg(start));
        return false;
    }
    NestingGuard guard(state.nesting);

    // 1, 2: entry count and room test.
    const qint64 count = stream.u16();
    const qint64 entriesStart = stream.position();
    if (stream.length() < entriesStart + 12 * count) {
        if (entriesStart > stream.length())
            stopped(directoryName(blockType) + QStringLiteral(" lies past the end of the data"));
        else
            stopped(directoryName(blockType) + QStringLiteral(" claims %1 entries where there is room for %2")
                                                   .arg(count)
                                                   .arg((stream.length() - entriesStart) / 12));
        if (log)
            AppendToStringResult(QStringLiteral("### ABORTING ### Not Enough data to read %1 Tags in Block Type %2 at position %3")
                                     .arg(count).arg(blockType).arg(entriesStart));
        return true;
    }
    state.visitedDirectories.insert(start);

    // 3: the store of this kind.
    TiffDataCoreClass* store = nullptr;
    // Puts this directory's store back into its field: a nested EXIF block in
    // Photoshop resources may replace it while this directory is read.
    std::function<void()> reinstall;
    switch (blockType) {
    case kFirst:
        TIFFData = std::make_shared<TIFFDataObject>();
        store = TIFFData.get();
        reinstall = [this, kept = TIFFData] { TIFFData = kept; };
        break;
    case kThumbnail:
        Thumbnail = std::make_shared<ThumbnailHolder>();
        Thumbnail->TIFFHeaderOffSet = qint64(TIFFHeaderOffSet);
        Thumbnail->myFile = MyFile;
        if (stream.isBuffer())
            Thumbnail->myBuffer = stream.buffer();
        Thumbnail->TIFFData = std::make_shared<TIFFDataObject>();
        store = Thumbnail->TIFFData.get();
        reinstall = [this, kept = Thumbnail] { Thumbnail = kept; };
        break;
    case kExif:
        ExifData = std::make_shared<EXIFDataObject>();
        store = ExifData.get();
        reinstall = [this, kept = ExifData] { ExifData = kept; };
        break;
    case kGps:
        GPSData = std::make_shared<GPSDataObject>();
        store = GPSData.get();
        reinstall = [this, kept = GPSData] { GPSData = kept; };
        break;
    case kInterop:
        Interoperability = std::make_shared<InteroperabilityDataObject>();
        store = Interoperability.get();
        reinstall = [this, kept = Interoperability] { Interoperability = kept; };
        break;
    default:
        SubIFD = std::make_shared<TIFFDataObject>();
        store = SubIFD.get();
        reinstall = [this, kept = SubIFD] { SubIFD = kept; };
        break;
    }
    if (log)
        AppendToStringResult(blockName(blockType) + QStringLiteral(" (%1 tags) at %2").arg(count).arg(entriesStart - 2));

    qint64 remembered[4] = {0, 0, 0, 0};
    bool abort = false;

    // 4: the entries.
    for (qint64 i = 0; i < count; ++i) {
        const qint64 entryStart = entriesStart + 12 * i;
        stream.seek(entryStart);
        if (!chargeBudget(12)) {
            stopped(QStringLiteral("it holds more entries than any photo's"));
            if (log)
                AppendToStringResult(QStringLiteral("### ABORTING ### Too much data in one file"));
            return true;
        }
        const QString key = stream.readAsHex(2);
        const int type = stream.u16();
        const qint64 valueCount = stream.u32();
        const qint64 next = entryStart + 12;

        qint64 valuePosition = stream.position();
        if (outOfLine(type, valueCount)) {
            const bool unsignedOffset = (type == 5 || type == 10) && valueCount <= 4;
            const qint64 offset = unsignedOffset ? qint64(stream.u32()) : qint64(stream.i32());
            if (offset < 0) {
                stopped(QStringLiteral("an entry of ") + directoryName(blockType)
                        + QStringLiteral(" points before the start of the data"));
                if (log)
                    AppendToStringResult(QStringLiteral("### ABORTING ### Tag Offset is negative(%1) for Tag %2").arg(offset).arg(key));
                abort = true;
                break;
            }
            valuePosition = offset + qint64(TIFFHeaderOffSet);
            stream.seek(valuePosition);
        }

        // The values that exist: a count past the data keeps what is there.
        MetaValueList values;
        const int size = valueSize(type);
        if (type == 1 || type == 2 || type == 6 || type == 7) {
            if (!chargeBudget(std::min(valueCount, stream.remaining()))) {
                stopped(QStringLiteral("it holds more entries than any photo's"));
                if (log)
                    AppendToStringResult(QStringLiteral("### ABORTING ### Too much data in one file"));
                return true;
            }
            QByteArray bytes = stream.read(valueCount);
            if (type == 2) {
                if (bytes.endsWith('\0'))
                    bytes.chop(1);
                values.append(MetaValue::text(bytes, TextEncoding::ASCII));
            } else {
                values.append(MetaValue::bytes(bytes));
            }
        } else if (size > 0) {
            const qint64 present = std::min(valueCount, stream.remaining() / size);
            if (!chargeBudget(present * std::max(size, 16))) {
                stopped(QStringLiteral("it holds more entries than any photo's"));
                if (log)
                    AppendToStringResult(QStringLiteral("### ABORTING ### Too much data in one file"));
                return true;
            }
            values.reserve(present);
            for (qint64 v = 0; v < present; ++v) {
                switch (type) {
                case 3: values.append(qint64(stream.u16())); break;
                case 8: values.append(qint64(stream.i16())); break;
                case 4:
                case 11: values.append(qint64(stream.u32())); break;
                case 9: values.append(qint64(stream.i32())); break;
                case 5: {
                    const double numerator = stream.u32();
                    values.append(MetaValue::rational(numerator, stream.u32(), false));
                    break;
                }
                case 10: {
                    const double numerator = stream.i32();
                    values.append(MetaValue::rational(numerator, stream.i32(), true));
                    break;
                }
                }
            }
        } else if (valueCount > 0) {
            stopped(QStringLiteral("an entry of ") + directoryName(blockType)
                    + QStringLiteral(" has a value type no reader knows (%1)").arg(type));
            if (log)
                AppendToStringResult(QStringLiteral("### ABORTING ### Unknown Tag Type(%1) for Tag %2").arg(type).arg(key));
            return true;
        }
        stream.seek(next);

        // Pointers and payloads are handled here, not stored.
        const Pointer* pointer = nullptr;
        for (const Pointer& candidate : kPointers) {
            if (key.compare(QLatin1String(candidate.key), Qt::CaseInsensitive) == 0)
                pointer = &candidate;
        }
        const bool empty = values.isEmpty() || (values.first().isText() && values.first().toBytes().isEmpty());
        if (pointer) {
            if (values.isEmpty())
                continue; // a pointer without a value is absent
            if (pointer->blockType == blockType) {
                if (log)
                    AppendToStringResult(QLatin1String(pointer->refusal));
                break;
            }
            const qint64 target = values.first().toInteger();
            if (log)
                AppendToStringResult(QLatin1String(pointer->offsetLine) + QString::number(target));
            remembered[-pointer->blockType - 1] = target > 0 ? target : 0;
        } else if (key.compare(QLatin1String("83BB"), Qt::CaseInsensitive) == 0) {
            stream.seek(valuePosition);
            IPTCData = std::make_shared<IPTCDataObject>();
            IPTCData->ReadRawData(ReadDirectIntoMemory(stream, valueCount));
            stream.seek(next);
        } else if (key.compare(QLatin1String("8649"), Qt::CaseInsensitive) == 0) {
            // The resources may hold an EXIF block with a header of its own;
            // this directory goes on from its own header afterwards.
            const double header = TIFFHeaderOffSet;
            const double dataOffset = TIFFDataOffset;
            stream.seek(valuePosition);
            ReadPhotoshopBlock(stream, double(valuePosition + valueCount));
            TIFFHeaderOffSet = header;
            TIFFDataOffset = dataOffset;
            reinstall();
            stream.seek(next);
        } else if (key.compare(QLatin1String("8773"), Qt::CaseInsensitive) == 0) {
            if (valueCount == 0 || empty)
                continue; // a profile without bytes is absent
            ColorProfile = std::make_shared<ColorProfileObject>();
            ColorProfile->Stored = QStringLiteral("In TIFF Header");
            ColorProfile->RawData = values.first().toBytes();
            ColorProfile->ProcessColorProfile();
        } else if (key.compare(QLatin1String("927C"), Qt::CaseInsensitive) == 0) {
            if (valueCount == 0 || empty)
                continue; // a maker note without bytes is absent
            Makernote = std::make_shared<MakerNoteObject>();
            Makernote->ProcessMakerNote(values.first().toBytes());
        } else {
            store->AddData(key, type, values);
            if (onDirectoryEntry)
                onDirectoryEntry(*store, key, type, values);
            if (log)
                AppendToStringResult(QStringLiteral("    ") + store->TagName(key) + QStringLiteral(": ")
                                     + store->StringValue(key).left(30) + QStringLiteral(", t") + QString::number(type)
                                     + QLatin1Char('c') + QString::number(values.size()));
        }
        if (stream.length() <= stream.position())
            break;
    }

    // 5: the thumbnail directory, linked from the first directory only.
    if (blockType == kFirst) {
        stream.seek(entriesStart + 12 * count);
        const qint64 nextDirectory = stream.u32();
        if (nextDirectory != 0) {
            if (log)
                AppendToStringResult(QStringLiteral("    !Next Offset: ") + QString::number(nextDirectory));
            stream.seek(nextDirectory + qint64(TIFFHeaderOffSet));
            if (ReadBlock(stream, kThumbnail))
                return true;
        }
    }

    // 6: the directories this one points to.
    for (int kind = 0; kind < 4; ++kind) {
        if (!remembered[kind])
            continue;
        stream.seek(remembered[kind] + qint64(TIFFHeaderOffSet));
        if (ReadBlock(stream, -(kind + 1)))
            return true;
    }
    return abort;
}
