#include "metadata/TIFFDataObject.h"

namespace {
struct TagInfo {
    const char* key;
    const char* name;
    int type;
};
// The TIFF 6.0 and DNG tags the reader and writer meet most.
constexpr TagInfo kTags[] = {
    {"00FE", "NewSubfileType", 4}, {"0100", "ImageWidth", 4}, {"0101", "ImageLength", 4},
    {"0102", "BitsPerSample", 3}, {"0103", "Compression", 3}, {"0106", "PhotometricInterpretation", 3},
    {"010D", "DocumentName", 2}, {"010E", "ImageDescription", 2}, {"010F", "Make", 2}, {"0110", "Model", 2},
    {"0111", "StripOffsets", 4}, {"0112", "Orientation", 3}, {"0115", "SamplesPerPixel", 3},
    {"0116", "RowsPerStrip", 4}, {"0117", "StripByteCounts", 4}, {"011A", "XResolution", 5},
    {"011B", "YResolution", 5}, {"011C", "PlanarConfiguration", 3}, {"0128", "ResolutionUnit", 3},
    {"0131", "Software", 2}, {"0132", "DateTime", 2}, {"013B", "Artist", 2}, {"0142", "TileWidth", 4},
    {"0143", "TileLength", 4}, {"0144", "TileOffsets", 4}, {"0145", "TileByteCounts", 4},
    {"014A", "SubIFDs", 4}, {"0201", "JPEGInterchangeFormat", 4}, {"0202", "JPEGInterchangeFormatLength", 4},
    {"0213", "YCbCrPositioning", 3}, {"02BC", "XMP", 7}, {"8298", "Copyright", 2}, {"C612", "DNGVersion", 1},
    {"C614", "UniqueCameraModel", 2},
};

const TagInfo* find(const QString& tag)
{
    const QByteArray key = tag.toUpper().toLatin1();
    for (const TagInfo& info : kTags) {
        if (key == info.key)
            return &info;
    }
    return nullptr;
}

QString photometricName(qint64 value)
{
    switch (value) {
    case 0: return QStringLiteral("WhiteIsZero");
    case 1: return QStringLiteral("BlackIsZero");
    case 2: return QStringLiteral("RGB");
    case 3: return QStringLiteral("RGB Palette");
    case 4: return QStringLiteral("Transparency Mask");
    case 5: return QStringLiteral("CMYK");
    case 6: return QStringLiteral("YCbCr");
    case 8: return QStringLiteral("CIELab");
    case 9: return QStringLiteral("ICCLab");
    case 10: return QStringLiteral("ITULab");
    case 32844: return QStringLiteral("LogL");
    case 32845: return QStringLiteral("LogLuv");
    case 34892: return QStringLiteral("LinearRaw");
    default: return QString::number(value);
    }
}

bool isBlank(const MetaValue& value)
{
    return value.isNil() || (value.isText() && value.toBytes().isEmpty());
}
} // namespace

MetaValue TIFFDataObject::firstValue(const QString& tag, const MetaValue& fallback) const
{
    // A tag stored without values (a count of 0 in the file) reads as absent.
    return ValueCount(tag) ? Value(tag, 1) : fallback;
}

QString TIFFDataObject::DNGVersion() const
{
    return hasKey(QStringLiteral("C612")) && ValueCount(QStringLiteral("C612"))
        ? QString::fromLatin1(Value(QStringLiteral("C612"), 1).toBytes())
        : QString();
}

double TIFFDataObject::NewSubFileType() const { return firstValue(QStringLiteral("00FE"), 0.0).toDouble(); }
double TIFFDataObject::ImageWidth() const { return firstValue(QStringLiteral("0100"), 0.0).toDouble(); }
double TIFFDataObject::ImageLength() const { return firstValue(QStringLiteral("0101"), 0.0).toDouble(); }
int TIFFDataObject::ResolutionUnit() const { return int(firstValue(QStringLiteral("0128"), 0).toInteger()); }
int TIFFDataObject::BitsPerSample() const { return int(firstValue(QStringLiteral("0102"), 0).toInteger()); }
int TIFFDataObject::PhotometricInterpretation() const { return int(firstValue(QStringLiteral("0106"), 0).toInteger()); }
int TIFFDataObject::Orientation() const { return int(firstValue(QStringLiteral("0112"), 0).toInteger()); }
double TIFFDataObject::JPEGInterchangeFormat() const { return firstValue(QStringLiteral("0201"), 0.0).toDouble(); }
double TIFFDataObject::JPEGInterchangeFormatLength() const { return firstValue(QStringLiteral("0202"), 0.0).toDouble(); }

RationalPtr TIFFDataObject::XResolution() const
{
    const QString key = QStringLiteral("011A");
    if (!hasKey(key) || !ValueCount(key))
        return std::make_shared<const Rational>(1, 1, false);
    const MetaValue& value = Value(key, 1);
    if (value.isRational())
        return value.rational();
    return std::make_shared<const Rational>(value.toDouble(), 1, false);
}

void TIFFDataObject::replaceFirst(const QString& tag, const MetaValue& value)
{
    if (hasKey(tag) && ValueCount(tag) == 0) {
        // A tag created from an empty list has no value 1 to replace.
        AddData(tag, TagType(tag), value);
        return;
    }
    setValue(tag, 1, value);
}

void TIFFDataObject::setDocumentName(const MetaValue& text) { replaceFirst(QStringLiteral("010D"), text); }
void TIFFDataObject::setDescription(const MetaValue& text) { replaceFirst(QStringLiteral("010E"), text); }

void TIFFDataObject::setArtist(const MetaValue& text)
{
    const QString tag = QStringLiteral("013B");
    if (text.isNil()) {
        if (ValueCount(tag))
            Remove(tag, 1);
        return;
    }
    replaceFirst(tag, text);
}

void TIFFDataObject::setCopyright(const MetaValue& text)
{
    const QString tag = QStringLiteral("8298");
    if (isBlank(text)) {
        if (ValueCount(tag))
            Remove(tag, 1);
        else if (!hasKey(tag))
            replaceFirst(tag, text);
        return;
    }
    replaceFirst(tag, text);
}

void TIFFDataObject::setSoftware(const MetaValue& text)
{
    const MetaValue ascii = text.isText() && text.encoding() != TextEncoding::ASCII
        ? MetaValue::text(text.toBytes(), TextEncoding::ASCII)
        : text;
    const QString tag = QStringLiteral("0131");
    if (isBlank(ascii)) {
        if (ValueCount(tag))
            Remove(tag, 1);
        else if (!hasKey(tag))
            replaceFirst(tag, ascii);
        return;
    }
    replaceFirst(tag, ascii);
}

void TIFFDataObject::setNumber(const QString& tag, const MetaValue& value, bool blank)
{
    if (blank && hasKey(tag)) {
        if (ValueCount(tag))
            Remove(tag, 1);
        return;
    }
    replaceFirst(tag, value);
}

void TIFFDataObject::setCompression(int value) { setNumber(QStringLiteral("0103"), value, value == 0); }

void TIFFDataObject::setOrientation(int value)
{
    const QString tag = QStringLiteral("0112");
    if (value == 0) {
        if (ValueCount(tag))
            Remove(tag, 1);
        return;
    }
    replaceFirst(tag, value);
}

void TIFFDataObject::setResolutionUnit(int value) { setNumber(QStringLiteral("0128"), value, value == 0); }
void TIFFDataObject::setXResolution(const RationalPtr& value) { setNumber(QStringLiteral("011A"), value ? MetaValue(value) : MetaValue(), !value); }
void TIFFDataObject::setYResolution(const RationalPtr& value) { setNumber(QStringLiteral("011B"), value ? MetaValue(value) : MetaValue(), !value); }
void TIFFDataObject::setJPEGInterchangeFormat(double value) { setNumber(QStringLiteral("0201"), cutToInteger(value), value == 0); }
void TIFFDataObject::setJPEGInterchangeFormatLength(double value) { setNumber(QStringLiteral("0202"), cutToInteger(value), value == 0); }

QString TIFFDataObject::handleStringValue(const QString& tag, const MetaValue& value)
{
    if (tag.compare(QLatin1String("0106"), Qt::CaseInsensitive) == 0)
        return photometricName(value.toInteger());
    return plainText(value);
}

QString TIFFDataObject::ReturnTagName(const QString& tag)
{
    const TagInfo* info = find(tag);
    return info ? QString::fromLatin1(info->name) : QString();
}

int TIFFDataObject::ReturnTagType(const QString& tag)
{
    const TagInfo* info = find(tag);
    return info ? info->type : 0;
}
