#include "metadata/TiffDataCoreClass.h"

#include "metadata/MetadataErrors.h"

#include <QTimeZone>

qsizetype TiffDataCoreClass::position(const QString& key) const
{
    return m_positions.value(normalisedKey(key), -1);
}

void TiffDataCoreClass::reindex()
{
    m_positions.clear();
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_positions.insert(normalisedKey(m_entries.at(i).key), i);
}

void TiffDataCoreClass::AddData(const QString& tag, int type, const MetaValue& value)
{
    AddData(tag, type, MetaValueList{value});
}

void TiffDataCoreClass::AddData(const QString& tag, int type, const MetaValueList& values)
{
    const qsizetype at = position(tag);
    if (at >= 0) {
        m_entries[at].values.append(values);
    } else {
        m_positions.insert(normalisedKey(tag), m_entries.size());
        m_entries.append(Entry{tag, values});
    }
    if (!TagTypeCache)
        TagTypeCache.emplace();
    TagTypeCache->insert(normalisedKey(tag), type);
}

QString TiffDataCoreClass::AsHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray TiffDataCoreClass::asRawData()
{
    const QByteArray candidate = GetDataAsRawData();
    if (candidate.isEmpty())
        return myRawData;
    return candidate;
}

QString TiffDataCoreClass::Key(int at) const
{
    if (at < 0 || at >= m_entries.size())
        throw OutOfBoundsException(QStringLiteral("Tag position %1 is out of bounds").arg(at));
    return m_entries.at(at).key;
}

MetaValue TiffDataCoreClass::Lookup(const QString& key, const MetaValue& fallback, int index) const
{
    return hasKey(key) ? Value(key, index) : fallback;
}

void TiffDataCoreClass::ReadRawData(const QByteArray& block)
{
    myRawData = block;
    ProcessRawData(block);
}

void TiffDataCoreClass::Remove(const QString& tag, int index)
{
    const qsizetype at = position(tag);
    if (at < 0)
        throw KeyNotFoundException(QStringLiteral("No tag ") + tag);
    MetaValueList& values = m_entries[at].values;
    if (index < 1 || index > values.size())
        throw OutOfBoundsException(QStringLiteral("Value %1 of tag %2 is out of bounds").arg(index).arg(tag));
    values.removeAt(index - 1);
    if (values.isEmpty()) {
        m_entries.removeAt(at);
        reindex();
    }
}

QString TiffDataCoreClass::StringValue(const QString& tag)
{
    if (!hasKey(tag))
        return {};
    return StringValue(tag, Values(tag));
}

QString TiffDataCoreClass::StringValue(const QString& tag, const MetaValue& value)
{
    if (!hasKey(tag))
        return {};
    if (value.isNil())
        return StringValue(tag, Values(tag));
    return handleStringValue(tag, value);
}

QString TiffDataCoreClass::StringValue(const QString& tag, const MetaValueList& values)
{
    if (!hasKey(tag))
        return {};
    if (values.size() == 1)
        return handleStringValue(tag, values.first());
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < values.size() && i < 6; ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += handleStringValue(tag, values.at(i));
    }
    if (values.size() > 6)
        text += QStringLiteral("...");
    return text + QLatin1Char(']');
}

QString TiffDataCoreClass::TagName(const QString& tag)
{
    if (!TagNameCache)
        CreateTagNameCache();
    QString name;
    if (TagNameCache)
        name = TagNameCache->value(normalisedKey(tag));
    if (name.isEmpty())
        name = ReturnTagName(tag);
    if (name.isEmpty())
        name = QStringLiteral("unknown TagID: \"") + tag + QLatin1Char('"');
    return name;
}

int TiffDataCoreClass::TagType(const QString& tag)
{
    if (!TagTypeCache)
        CreateTagTypeCache();
    if (!TagTypeCache)
        return ReturnTagType(tag);
    const auto found = TagTypeCache->constFind(normalisedKey(tag));
    if (found != TagTypeCache->constEnd())
        return found.value();
    return ReturnTagType(tag);
}

double TiffDataCoreClass::TIFFBlockSize()
{
    double total = 0;
    for (int i = 0; i < Count(); ++i) {
        const QString key = Key(i);
        qint64 n = ValueCount(key) + 1;
        switch (TagType(key)) {
        case 2:
            n = ValueCount(key) ? QString::fromLatin1(Value(key, 1).toBytes()).size() : 0;
            break;
        case 3:
        case 8:
            n *= 2;
            break;
        case 4:
        case 9:
        case 11:
            n *= 4;
            break;
        case 5:
        case 10:
            n *= 8;
            break;
        case 7:
            n = ValueCount(key) ? Value(key, 1).toBytes().size() : 0;
            break;
        default:
            break;
        }
        total += 8 + std::max<qint64>(n, 4);
    }
    return total;
}

const MetaValueList& TiffDataCoreClass::Values(const QString& key) const
{
    const qsizetype at = position(key);
    if (at < 0)
        throw KeyNotFoundException(QStringLiteral("No tag ") + key);
    return m_entries.at(at).values;
}

const MetaValue& TiffDataCoreClass::Value(const QString& key, int index) const
{
    const MetaValueList& values = Values(key);
    if (index < 1 || index > values.size())
        throw OutOfBoundsException(QStringLiteral("Value %1 of tag %2 is out of bounds").arg(index).arg(key));
    return values.at(index - 1);
}

void TiffDataCoreClass::setValue(const QString& key, int index, const MetaValue& value)
{
    const qsizetype at = position(key);
    if (at < 0) {
        m_positions.insert(normalisedKey(key), m_entries.size());
        m_entries.append(Entry{key, MetaValueList{value}});
        return;
    }
    MetaValueList& values = m_entries[at].values;
    if (index < 1 || index > values.size())
        throw OutOfBoundsException(QStringLiteral("Value %1 of tag %2 is out of bounds").arg(index).arg(key));
    values.removeAt(index - 1);
    values.append(value);
}

int TiffDataCoreClass::ValueCount(const QString& key) const
{
    const qsizetype at = position(key);
    return at < 0 ? 0 : int(m_entries.at(at).values.size());
}

MetaValue TiffDataCoreClass::Get(const QString& tag, int index) const
{
    return hasKey(tag) ? Value(tag, index) : MetaValue();
}

void TiffDataCoreClass::Set(const QString& tag, const MetaValue& value, int index)
{
    if (value.isNil())
        Remove(tag, 1);
    else
        setValue(tag, index, value);
}

QString TiffDataCoreClass::plainText(const MetaValue& value)
{
    if (value.isRational())
        return value.rational()->StringValue();
    if (value.isInteger())
        return QString::number(value.toInteger());
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isText()) {
        if (value.encoding() == TextEncoding::None) {
            // Printable bytes as they are, others as hexadecimal.
            const QByteArray bytes = value.toBytes();
            for (const char c : bytes) {
                if ((uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') || uchar(c) >= 0x7F)
                    return AsHex(bytes);
            }
        }
        return value.toString();
    }
    return {};
}

QDateTime TiffDataCoreClass::stringToDate(const QString& text)
{
    const auto part = [&text](int from, int length) {
        const QString slice = text.mid(from - 1, length);
        qsizetype end = 0;
        if (end < slice.size() && (slice.at(0) == QLatin1Char('-') || slice.at(0) == QLatin1Char('+')))
            ++end;
        while (end < slice.size() && slice.at(end).isDigit())
            ++end;
        return slice.left(end).toInt();
    };
    const int year = part(1, 4), month = part(6, 2), day = part(9, 2);
    const int hour = part(12, 2), minute = part(15, 2), second = part(18, 2);
    // The date type takes out-of-range parts by rolling over from the first
    // of the month, as a calendar would count them.
    // The calendar has no year 0; it stands for the year before year 1.
    QDate date(year == 0 ? -1 : year, 1, 1);
    date = date.addMonths(month - 1).addDays(day - 1);
    const QDateTime start(date, QTime(0, 0), Qt::LocalTime);
    return start.addSecs(qint64(hour) * 3600 + qint64(minute) * 60 + second);
}

MetaValueList* TiffDataCoreClass::valueList(const QString& key)
{
    const qsizetype at = position(key);
    return at < 0 ? nullptr : &m_entries[at].values;
}
