#include "metadata/GPSDataObject.h"

#include "metadata/TagTableRows.h"
#include "metadata/TagValueTexts.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace {
const TagTableRow kGpsTags[] = {
#include "metadata/GpsTagTable.inc"
};

struct CodeRow {
    const char* tag;
    const char* code;
    const char* text;
};

const CodeRow kCodes[] = {
#include "metadata/GpsCodeTexts.inc"
};

// Tag -> upper-case code -> text.
const QHash<QString, QHash<QString, QString>>& codeTable()
{
    static const QHash<QString, QHash<QString, QString>> table = [] {
        QHash<QString, QHash<QString, QString>> built;
        for (const CodeRow& row : kCodes)
            built[QString::fromLatin1(row.tag)].insert(QString::fromLatin1(row.code).toUpper(), QString::fromUtf8(row.text));
        return built;
    }();
    return table;
}

// A number as the code texts write it (whole numbers without a fraction).
QString numberCode(double number)
{
    if (number == std::trunc(number) && std::fabs(number) < 1e15)
        return QString::number(qint64(number));
    return QString::number(number);
}

// The code under which the tag's value is looked up.
QString codeOf(const QString& tag, const MetaValue& value)
{
    if (tag == QLatin1String("0005")) {
        const QByteArray bytes = TagValueTexts::textForm(value);
        return bytes.isEmpty() ? QString() : QString::number(uchar(bytes.at(0)));
    }
    if (tag == QLatin1String("000A"))
        return numberCode(MetaValue::bytes(TagValueTexts::textForm(value).trimmed()).toDouble());
    if (tag == QLatin1String("001E"))
        return QString::number(value.isText() ? MetaValue::bytes(value.toBytes()).toInteger() : value.toInteger());
    return TagValueTexts::readableText(value).trimmed().toUpper();
}
} // namespace

void GPSDataObject::CreateTagNameCache()
{
    fillTagNames(TagNameCache, kGpsTags);
}

void GPSDataObject::CreateTagTypeCache()
{
    fillTagTypes(TagTypeCache, kGpsTags);
}

QString GPSDataObject::handleStringValue(const QString& tag, const MetaValue& value)
{
    const QString id = tag.toUpper();
    if (id == QLatin1String("0000")) {
        // The version bytes as decimal numbers joined by points.
        QStringList numbers;
        for (const char byte : TagValueTexts::textForm(value).left(4))
            numbers << QString::number(uchar(byte));
        return numbers.join(QLatin1Char('.'));
    }
    const auto coded = codeTable().constFind(id);
    if (coded != codeTable().constEnd())
        return coded->value(codeOf(id, value));
    return TagValueTexts::generalText(TagType(id), value);
}
