#include "metadata/InteroperabilityDataObject.h"

#include "metadata/NumberPattern.h"
#include "metadata/TagTableRows.h"
#include "metadata/TagValueTexts.h"

namespace {
const TagTableRow kInteropTags[] = {
#include "metadata/InteropTagTable.inc"
};
} // namespace

#define INTEROP_PROPERTY(Name, Tag, Kind)                                                                 \
    TypedTag::Kind##Type InteroperabilityDataObject::Name() const                                         \
    {                                                                                                     \
        return TypedTag::get##Kind(*this, QStringLiteral(Tag));                                           \
    }                                                                                                     \
    void InteroperabilityDataObject::set##Name(TypedTag::Kind##Arg value)                                 \
    {                                                                                                     \
        TypedTag::set##Kind(*this, QStringLiteral(Tag), value, TypedTag::BlankRule::StoreWhenAbsent);    \
    }
#include "metadata/InteropProperties.inc"
#undef INTEROP_PROPERTY

void InteroperabilityDataObject::CreateTagNameCache()
{
    fillTagNames(TagNameCache, kInteropTags);
}

void InteroperabilityDataObject::CreateTagTypeCache()
{
    fillTagTypes(TagTypeCache, kInteropTags);
}

QString InteroperabilityDataObject::handleStringValue(const QString& tag, const MetaValue& value)
{
    const QString id = tag.toUpper();
    const QString text = id == QLatin1String("0002")
                             ? NumberPattern::format(TagValueTexts::versionNumber(value), QStringLiteral("-0.00"))
                             : TagValueTexts::generalText(TagType(id), value);
    return text.isEmpty() ? TagValueTexts::unknownText(value) : text;
}
