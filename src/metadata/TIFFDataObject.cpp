#include "metadata/TIFFDataObject.h"

#include "metadata/MetadataErrors.h"
#include "metadata/TiffTagTable.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// How each value kind meets the store: the value read from a stored one,
// the kind's empty value, the default a defaulted read falls back to, and
// the value stored for a written one.
template <class K> struct Kind;

template <> struct Kind<TiffKind::Integer> {
    static qint64 from(const MetaValue& value) { return value.toInteger(); }
    static qint64 empty() { return 0; }
    static MetaValue fallback() { return MetaValue(qint64(0)); }
    static bool isEmpty(qint64 value) { return value == 0; }
    static MetaValue stored(qint64 value) { return MetaValue(value); }
};

template <> struct Kind<TiffKind::Double> {
    static double from(const MetaValue& value) { return value.toDouble(); }
    static double empty() { return 0.0; }
    static MetaValue fallback() { return MetaValue(qint64(0)); }
    static bool isEmpty(double value) { return value == 0.0; }
    static MetaValue stored(double value) { return MetaValue(value); }
};

template <> struct Kind<TiffKind::Text> {
    static QString from(const MetaValue& value) { return value.toString(); }
    static QString empty() { return {}; }
    static MetaValue fallback() { return MetaValue::bytes(QByteArray()); }
    static bool isEmpty(const MetaValue& value) { return value.isNil() || (value.isText() && value.toBytes().isEmpty()); }
    static MetaValue stored(const MetaValue& value) { return value; }
};

template <> struct Kind<TiffKind::Rational> {
    static RationalPtr from(const MetaValue& value)
    {
        if (value.isNil())
            return nullptr;
        if (!value.isRational())
            throw TypeMismatchException(QStringLiteral("The tag's first value is not a rational number"));
        return value.rational();
    }
    static RationalPtr empty() { return nullptr; }
    // Made afresh for every read, never stored.
    static MetaValue fallback() { return MetaValue::rational(0, 0, false); }
    static bool isEmpty(const RationalPtr& value) { return !value; }
    static MetaValue stored(const RationalPtr& value) { return value ? MetaValue(value) : MetaValue(); }
};

QString key(quint16 id) { return TiffTagTable::key(id); }

// The value texts of the coded tags, by tag and code.
const QHash<quint16, QHash<qint64, QString>>& valueTexts()
{
    static const QHash<quint16, QHash<qint64, QString>> texts = [] {
        QHash<quint16, QHash<qint64, QString>> map;
        for (const TiffValueTextRow& row : TiffTagTable::valueTexts())
            map[row.id].insert(row.code, QString::fromUtf8(row.text));
        return map;
    }();
    return texts;
}

bool isWindowsText(quint16 id)
{
    return id == 0x4747 || (id >= 0x9C9B && id <= 0x9C9F);
}

// The Windows text tags hold UTF-16 little-endian, as the files store them.
QString fromUtf16LE(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    return decoder.decode(bytes);
}

QByteArray toUtf16LE(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return encoder.encode(text);
}

} // namespace

MetaValue TIFFDataObject::first(const QString& tag) const
{
    // A tag stored without values (a count of 0 in the file) reads as absent.
    return ValueCount(tag) ? Value(tag, 1) : MetaValue();
}

void TIFFDataObject::storeFirst(const QString& tag, const MetaValue& value)
{
    if (hasKey(tag) && ValueCount(tag) == 0) {
        AddData(tag, TagType(tag), value);
        return;
    }
    setValue(tag, 1, value);
}

void TIFFDataObject::removeFirst(const QString& tag)
{
    if (ValueCount(tag))
        Remove(tag, 1);
}

// 1. Plain: the first value, or the kind's empty value; a write goes
// through Set, so no object removes value 1 (and fails on an absent tag).
template <class K> typename K::Get TIFFDataObject::readPlain(quint16 id) const
{
    const MetaValue value = first(key(id));
    return value.isNil() ? Kind<K>::empty() : Kind<K>::from(value);
}

template <class K> void TIFFDataObject::writePlain(quint16 id, typename K::Set value)
{
    const QString tag = key(id);
    const MetaValue stored = Kind<K>::stored(value);
    if (stored.isNil() && hasKey(tag) && !ValueCount(tag))
        return;
    if (stored.isNil())
        Set(tag, stored, 1);
    else
        storeFirst(tag, stored);
}

// 2. Defaulted: the first value, or the kind's default; the empty value
// removes value 1 of a present tag and is stored on an absent one.
template <class K> typename K::Get TIFFDataObject::readDefaulted(quint16 id) const
{
    const MetaValue value = first(key(id));
    return Kind<K>::from(value.isNil() ? Kind<K>::fallback() : value);
}

template <class K> void TIFFDataObject::writeDefaulted(quint16 id, typename K::Set value)
{
    const QString tag = key(id);
    if (Kind<K>::isEmpty(value) && hasKey(tag))
        removeFirst(tag);
    else
        storeFirst(tag, Kind<K>::stored(value));
}

// 3. Always-stored: read as defaulted; every write is stored.
template <class K> void TIFFDataObject::writeAlwaysStored(quint16 id, typename K::Set value)
{
    storeFirst(key(id), Kind<K>::stored(value));
}

// 4. Resolution: a stored rational as it is; a plain number n as n/1; an
// absent tag as 1/1.
template <class K> typename K::Get TIFFDataObject::readResolution(quint16 id) const
{
    const MetaValue value = first(key(id));
    if (value.isRational())
        return value.rational();
    const double numerator = value.isNil() ? 1.0 : value.toDouble();
    return std::make_shared<const ::Rational>(numerator, 1, false);
}

// 5. Software: its bytes are kept; a text declared in another encoding than
// ASCII is relabelled ASCII.
template <class K> void TIFFDataObject::writeSoftware(quint16 id, typename K::Set value)
{
    const QString tag = key(id);
    if (Kind<K>::isEmpty(value) && hasKey(tag)) {
        removeFirst(tag);
        return;
    }
    if (value.isText() && value.encoding() != TextEncoding::None && value.encoding() != TextEncoding::ASCII)
        storeFirst(tag, MetaValue::text(value.toBytes(), TextEncoding::ASCII));
    else
        storeFirst(tag, value);
}

// 6. Date: stored as "YYYY:MM:DD HH:MM:SS"; no date removes value 1 of a
// present tag and changes nothing on an absent one.
template <class K> typename K::Get TIFFDataObject::readDate(quint16 id) const
{
    const MetaValue value = first(key(id));
    return value.isNil() ? QDateTime() : stringToDate(value.toString());
}

template <class K> void TIFFDataObject::writeDate(quint16 id, typename K::Set value)
{
    const QString tag = key(id);
    if (!value.isValid()) {
        removeFirst(tag);
        return;
    }
    const QString text = QStringLiteral("%1:%2:%3 %4:%5:%6")
                             .arg(value.date().year(), 4, 10, QLatin1Char('0'))
                             .arg(value.date().month(), 2, 10, QLatin1Char('0'))
                             .arg(value.date().day(), 2, 10, QLatin1Char('0'))
                             .arg(value.time().hour(), 2, 10, QLatin1Char('0'))
                             .arg(value.time().minute(), 2, 10, QLatin1Char('0'))
                             .arg(value.time().second(), 2, 10, QLatin1Char('0'));
    storeFirst(tag, MetaValue::text(text.toLatin1(), TextEncoding::ASCII));
}

// 7. Windows text: UTF-16 little-endian bytes. A written text without a
// declared encoding is taken to be those bytes already.
template <class K> typename K::Get TIFFDataObject::readWindowsText(quint16 id) const
{
    const MetaValue value = first(key(id));
    return fromUtf16LE(value.toBytes());
}

template <class K> void TIFFDataObject::writeWindowsText(quint16 id, typename K::Set value)
{
    if (value.isNil()) {
        Set(key(id), value, 1);
        return;
    }
    const QByteArray bytes = value.isText() && value.encoding() == TextEncoding::None
        ? value.toBytes()
        : toUtf16LE(value.toString());
    storeFirst(key(id), MetaValue::bytes(bytes));
}

#define TIFF_TAG(id, name, type, property, kind, variant)                                 \
    TiffKind::kind::Get TIFFDataObject::property() const                                   \
    {                                                                                       \
        return read##variant<TiffKind::kind>(id);                                          \
    }                                                                                       \
    void TIFFDataObject::set##property(TiffKind::kind::Set value)                          \
    {                                                                                       \
        write##variant<TiffKind::kind>(id, value);                                         \
    }
#include "metadata/tables/TiffTagTable.inc"

QString TIFFDataObject::ReturnTagName(const QString& tag)
{
    const TiffTagRow* row = TiffTagTable::find(tag);
    return row ? QString::fromUtf8(row->name) : QString();
}

int TIFFDataObject::ReturnTagType(const QString& tag)
{
    const TiffTagRow* row = TiffTagTable::find(tag);
    return row ? row->type : 0;
}

QString TIFFDataObject::handleStringValue(const QString& tag, const MetaValue& value)
{
    const TiffTagRow* row = TiffTagTable::find(tag);
    const quint16 id = row ? row->id : 0;
    QString text;
    const auto coded = valueTexts().constFind(id);
    if (row && coded != valueTexts().constEnd()) {
        const qint64 code = value.toInteger();
        text = coded->value(code);
        if (text.isEmpty() && id == 0x0103)
            text = QStringLiteral("Unknown compression (") + QString::number(code) + QLatin1Char(')');
    } else if (id == 0x828E) {
        // The colour filter array, one letter per cell.
        for (const char cell : value.toBytes()) {
            if (cell == 0)
                text += QLatin1Char('R');
            else if (cell == 1)
                text += QLatin1Char('G');
            else if (cell == 2)
                text += QLatin1Char('B');
        }
    } else if (id == 0x02BC) {
        text = QStringLiteral("True");
    } else if (row && isWindowsText(id)) {
        text = fromUtf16LE(value.toBytes());
    } else {
        const int type = TagType(tag);
        if (type == 7 || type == 1)
            text = AsHex(value.toBytes().left(30));
        else if (value.isRational())
            text = value.rational()->StringValue();
        else
            text = value.toString();
    }
    if (text.isEmpty())
        text = QStringLiteral("Unknown ") + AsHex(value.toBytes());
    return text;
}
