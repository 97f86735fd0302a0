#include "metadata/EXIFDataObject.h"

#include "metadata/ExifValueTexts.h"
#include "metadata/NumberPattern.h"
#include "metadata/TagTableRows.h"
#include "metadata/TagValueTexts.h"

namespace {
const TagTableRow kExifTags[] = {
#include "metadata/ExifTagTable.inc"
};

QString withUnit(const MetaValue& value, const char* unit)
{
    if (!value.isRational() || !value.rational())
        return {};
    return value.rational()->StringValue() + QLatin1String(unit);
}
} // namespace

#define EXIF_PROPERTY(Name, Tag, Kind, Rule)                                                    \
    TypedTag::Kind##Type EXIFDataObject::Name() const                                           \
    {                                                                                           \
        return TypedTag::get##Kind(*this, QStringLiteral(Tag));                                 \
    }                                                                                           \
    void EXIFDataObject::set##Name(TypedTag::Kind##Arg value)                                   \
    {                                                                                           \
        TypedTag::set##Kind(*this, QStringLiteral(Tag), value, TypedTag::BlankRule::Rule);       \
    }
#include "metadata/ExifProperties.inc"
#undef EXIF_PROPERTY

void EXIFDataObject::CreateTagNameCache()
{
    fillTagNames(TagNameCache, kExifTags);
}

void EXIFDataObject::CreateTagTypeCache()
{
    fillTagTypes(TagTypeCache, kExifTags);
}

QString EXIFDataObject::handleStringValue(const QString& tag, const MetaValue& value)
{
    const QString text = ruleText(tag.toUpper(), value);
    return text.isEmpty() ? TagValueTexts::unknownText(value) : text;
}

QString EXIFDataObject::ruleText(const QString& tag, const MetaValue& value)
{
    using namespace ExifValueTexts;
    const auto is = [&tag](const char* id) { return tag == QLatin1String(id); };
    if (is("829A"))
        return exposureTime(value);
    if (is("9000") || is("A000"))
        return NumberPattern::format(TagValueTexts::versionNumber(value), QStringLiteral("-#.##"));
    if (is("A001"))
        return colorSpace(value);
    if (is("9101"))
        return components(value);
    if (is("9286"))
        return userComment(value);
    if (is("8822")) {
        const QString text = codeText(tag, value);
        return text.isEmpty() ? QStringLiteral("reserved") : text;
    }
    if (is("9206"))
        return withUnit(value, " meters");
    if (is("9209"))
        return flash(value);
    if (is("920A"))
        return withUnit(value, " mm");
    if (is("A210"))
        return value.isInteger() && value.toInteger() == 2 ? QStringLiteral("Inch") : QStringLiteral("cm");
    if (is("A300") || is("A301"))
        return firstByteText(tag, value);
    static const char* const kCoded[] = {"9207", "9208", "A217", "A401", "A402", "A403", "A406",
                                         "A407", "A408", "A409", "A40A", "A40C"};
    for (const char* coded : kCoded) {
        if (is(coded))
            return codeText(tag, value);
    }
    return TagValueTexts::generalText(TagType(tag), value, 30);
}
