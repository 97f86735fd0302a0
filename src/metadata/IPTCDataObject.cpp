#include "metadata/IPTCDataObject.h"

#include "metadata/ImageMetaData.h"
#include "metadata/TagValueTexts.h"

#include <QHash>
#include <QStringDecoder>

namespace {

struct NameRow {
    int dataset;
    const char* name;
};

const NameRow kDatasetNames[] = {
#include "metadata/IptcDatasetNames.inc"
};

struct XmpRow {
    const char* prefix;
    const char* name;
    const char* property;
};

const XmpRow kXmpMap[] = {
#include "metadata/IptcXmpMap.inc"
};

// The datasets of the properties, by property name; list properties have a
// length of -1.
struct PropertyRow {
    const char* name;
    int dataset;
    qint64 length;
};

const PropertyRow kProperties[] = {
#define IPTC_TEXT_PROPERTY(Name, Dataset, Length) {#Name, Dataset, Length},
#define IPTC_LIST_PROPERTY(Name, Dataset) {#Name, Dataset, -1},
#include "metadata/IptcProperties.inc"
#undef IPTC_TEXT_PROPERTY
#undef IPTC_LIST_PROPERTY
};

const XmpRow* xmpRow(const QString& prefix, const QString& name)
{
    for (const XmpRow& row : kXmpMap) {
        if (prefix.compare(QLatin1String(row.prefix), Qt::CaseInsensitive) == 0
            && name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

const PropertyRow* propertyRow(const char* name)
{
    for (const PropertyRow& row : kProperties) {
        if (qstrcmp(row.name, name) == 0)
            return &row;
    }
    return nullptr;
}

qint16 signed16(const QByteArray& block, qsizetype at)
{
    return qint16(quint16((uchar(block.at(at)) << 8) | uchar(block.at(at + 1))));
}

// Dataset bytes as a text: labelled UTF-8 when they are valid UTF-8, left
// unlabelled otherwise, so that no byte is changed.
MetaValue datasetText(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded)
    return MetaValue::text(bytes, decoder.hasError() ? TextEncoding::None : TextEncoding::UTF8);
}

void log(const QString& line)
{
    ImageMetaData::AppendToStringResult(line);
}

} // namespace

#define IPTC_TEXT_PROPERTY(Name, Dataset, Length)                                                   \
    QString IPTCDataObject::Name() const                                                            \
    {                                                                                               \
        return Lookup(QStringLiteral(#Dataset), MetaValue::bytes({}), 1).toString();                \
    }                                                                                               \
    void IPTCDataObject::set##Name(const QString& text)                                             \
    {                                                                                               \
        UpdateValue(QStringLiteral(#Dataset), MetaValue::text(text), Length);                       \
    }                                                                                               \
    void IPTCDataObject::set##Name(const MetaValue& text) { UpdateValue(QStringLiteral(#Dataset), text, Length); }
#define IPTC_LIST_PROPERTY(Name, Dataset)                                                           \
    MetaValueList* IPTCDataObject::Name() { return list(Dataset); }                                 \
    void IPTCDataObject::set##Name(const MetaValueList& texts) { setList(Dataset, texts); }
#include "metadata/IptcProperties.inc"
#undef IPTC_TEXT_PROPERTY
#undef IPTC_LIST_PROPERTY

MetaValueList* IPTCDataObject::list(int dataset)
{
    return valueList(QString::number(dataset));
}

void IPTCDataObject::setList(int dataset, const MetaValueList& texts)
{
    const QString key = QString::number(dataset);
    if (MetaValueList* held = valueList(key))
        *held = texts;
    else
        AddData(key, 2, texts);
}

void IPTCDataObject::UpdateValue(const QString& key, const MetaValue& text, qint64 length)
{
    Q_UNUSED(length) // values are kept whole; nothing the user typed is cut
    const bool empty = text.isNil() || (text.isText() && text.toBytes().isEmpty());
    if (empty && hasKey(key)) {
        if (ValueCount(key))
            Remove(key, 1);
        return;
    }
    const MetaValue stored = text.isNil() ? MetaValue::bytes({}) : text;
    if (hasKey(key) && !ValueCount(key))
        valueList(key)->append(stored);
    else
        setValue(key, 1, stored);
}

bool IPTCDataObject::mapsXmp(const QString& prefix, const QString& name)
{
    return xmpRow(prefix, name) != nullptr;
}

bool IPTCDataObject::setFromXmp(const QString& prefix, const QString& name, const MetaValueList& values)
{
    const XmpRow* row = xmpRow(prefix, name);
    const PropertyRow* property = row ? propertyRow(row->property) : nullptr;
    if (!property)
        return false;
    if (property->length < 0)
        setList(property->dataset, values);
    else if (!values.isEmpty())
        UpdateValue(QString::number(property->dataset), values.first(), property->length);
    return true;
}

void IPTCDataObject::CreateTagNameCache()
{
    TagNameCache.emplace();
    for (const NameRow& row : kDatasetNames)
        TagNameCache->insert(QString::number(row.dataset), QString::fromUtf8(row.name));
}

QString IPTCDataObject::handleStringValue(const QString& tag, const MetaValue& value)
{
    if (value.isNil())
        return Lookup(tag, MetaValue::bytes({}), 1).toString();
    return TagValueTexts::readableText(value);
}

void IPTCDataObject::ProcessRawData(const QByteArray& block)
{
    if (block.isNull()) {
        log(QStringLiteral("IPTC block missing: nothing read"));
        return;
    }
    log(QStringLiteral("    IPTC Data"));
    try {
        walk(block);
    } catch (const std::exception&) {
        // The datasets read before the failure stay in the store.
        log(QStringLiteral("IPTC block ended early: the rest could not be read"));
    }
}

void IPTCDataObject::walk(const QByteArray& block)
{
    const bool logging = ImageMetaData::EnableLogging();
    const qsizetype size = block.size();
    qsizetype at = 0;
    while (at + 5 < size) {
        const qint16 marker = signed16(block, at);
        const int dataset = uchar(block.at(at + 2));
        // A length with its top bit set (the extended form) counts as 0.
        const qint16 length = std::max<qint16>(signed16(block, at + 3), 0);
        // A dataset running past the block is cut at its end.
        const QByteArray data = block.mid(at + 5, std::min<qsizetype>(length, size - (at + 5)));
        const QString key = QString::number(dataset);
        if (marker == 0x1C02) {
            QString shown;
            if (dataset == 0) {
                if (!data.isEmpty())
                    shown = QString::number(uchar(data.back()));
            } else {
                const MetaValue text = datasetText(data);
                AddData(key, 2, text);
                shown = text.toString();
            }
            if (logging)
                log(QStringLiteral("        ") + TagName(key) + QStringLiteral(": ") + shown);
        } else if (logging) {
            log(QStringLiteral("        !Unknown TagType:%1, ID:%2, Len:%3, Value:%4")
                    .arg(marker)
                    .arg(dataset)
                    .arg(length)
                    .arg(datasetText(data).toString().left(30)));
        }
        at += 5 + length;
    }
}

QByteArray IPTCDataObject::encoded(const MetaValue& value) const
{
    if (useEncoding == 0) {
        QByteArray ascii = TagValueTexts::readableText(value).toLatin1();
        for (char& c : ascii) {
            if (uchar(c) > 0x7F)
                c = '?';
        }
        return ascii;
    }
    if (useEncoding == 1)
        return value.isText() && value.encoding() == TextEncoding::UTF8 ? value.toBytes()
                                                                       : TagValueTexts::readableText(value).toUtf8();
    return TagValueTexts::textForm(value);
}

QByteArray IPTCDataObject::GetDataAsRawData()
{
    // The record version dataset: version 2.
    QByteArray out("\x1C\x02\x00\x00\x02\x00\x02", 7);
    for (int i = 0; i < Count(); ++i) {
        const QString key = Key(i);
        bool numeric = false;
        const int dataset = key.toInt(&numeric);
        if (!numeric || dataset < 0 || dataset > 255)
            continue; // not a record-2 dataset number; no header can name it
        for (int v = 1; v <= ValueCount(key); ++v) {
            const QByteArray data = encoded(Value(key, v));
            out.append(char(0x1C));
            out.append(char(2));
            out.append(char(dataset));
            if (data.size() < 0x8000) {
                out.append(char(data.size() >> 8));
                out.append(char(data.size() & 0xFF));
            } else {
                // The extended form: the length's own size, then the length.
                out.append(char(0x80));
                out.append(char(4));
                for (int shift = 24; shift >= 0; shift -= 8)
                    out.append(char((quint32(data.size()) >> shift) & 0xFF));
            }
            out.append(data);
        }
    }
    return out;
}
