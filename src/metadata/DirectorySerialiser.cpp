// The directory serialiser: one tag store as the bytes of a big-endian TIFF
// image file directory, with its out-of-line values after it.
#include "metadata/ImageMetaData.h"

#include <QtEndian>
#include <algorithm>

namespace {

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

// A text as ASCII: its bytes when it declares ASCII or nothing, otherwise
// decoded and every character outside ASCII written as "?".
QByteArray asciiBytes(const MetaValue& value)
{
    if (!value.isText() || value.encoding() == TextEncoding::ASCII || value.encoding() == TextEncoding::None)
        return value.toBytes();
    QByteArray out;
    for (const QChar c : value.toString())
        out.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    return out;
}

QByteArray valueBytes(int type, const MetaValue& value)
{
    QByteArray out;
    switch (type) {
    case 1:
    case 6: // a signed byte field holds the raw bytes the reader took
    case 7:
        return value.toBytes();
    case 2:
        out = asciiBytes(value);
        out.append('\0');
        return out;
    case 3:
    case 8:
        put16(out, quint32(value.toInteger()));
        return out;
    case 4:
    case 9:
        put32(out, quint32(value.toInteger()));
        return out;
    case 5:
    case 10:
        if (const RationalPtr rational = value.rational()) {
            const auto field = [](double part, bool isSigned) {
                const double cut = std::isfinite(part) ? std::trunc(part) : 0.0;
                // Out of range: the low-order bits of the whole number.
                const qint64 whole = std::fabs(cut) < 9.2e18 ? qint64(cut) : 0;
                return isSigned ? quint32(qint32(whole)) : quint32(whole);
            };
            put32(out, field(rational->numerator, rational->isSigned));
            put32(out, field(rational->denominator, rational->isSigned));
        } else {
            out = QByteArray(8, '\0');
        }
        return out;
    default:
        return out;
    }
}

// The store's tags in ascending tag number, as TIFF asks; ties keep the
// store's order.
QStringList sortedKeys(TiffDataCoreClass& store)
{
    QStringList keys;
    for (int i = 0; i < store.Count(); ++i)
        keys.append(store.Key(i));
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        return a.toUInt(nullptr, 16) < b.toUInt(nullptr, 16);
    });
    return keys;
}

} // namespace

QByteArray ImageMetaData::BlockAsString(TiffDataCoreClass& store, int kind, qint64 offset, qint64 nextOffset)
{
    Q_UNUSED(kind);
    const QStringList keys = sortedKeys(store);
    const qint64 count = keys.size();
    QByteArray entries;
    put16(entries, quint32(count));
    QByteArray data;
    put32(data, quint32(nextOffset));
    const qint64 firstFree = offset + 2 + 12 * count;
    for (const QString& key : keys) {
        bool ok = false;
        const quint32 tag = key.left(4).toUInt(&ok, 16);
        int type = store.TagType(key);
        if (type == 0)
            type = 7;
        qint64 valueCount = store.ValueCount(key);
        QByteArray value;
        for (int j = 1; j <= valueCount; ++j)
            value += valueBytes(type, store.Value(key, j));
        if (type == 1 || type == 2 || type == 6 || type == 7)
            valueCount = value.size();
        put16(entries, ok ? tag : 0);
        put16(entries, quint32(type));
        put32(entries, quint32(valueCount));
        if (value.size() > 4) {
            put32(entries, quint32(firstFree + data.size()));
            data += value;
            data.append('\0');
            // Values begin on a word boundary.
            if (data.size() % 2)
                data.append('\0');
        } else {
            value.append(QByteArray(4 - value.size(), '\0'));
            entries += value;
        }
    }
    return entries + data;
}

qint64 ImageMetaData::BlockSize(TiffDataCoreClass& store, int kind)
{
    return BlockAsString(store, kind, 0, 0).size();
}
