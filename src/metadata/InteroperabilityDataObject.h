#pragma once
// The tag store of an image's interoperability directory: the names and
// field types of its five tags, a readable text for every value and one
// typed property per tag (getter `Name()`, setter `setName(value)`).
#include "metadata/TiffDataCoreClass.h"
#include "metadata/TypedTagValues.h"

class InteroperabilityDataObject : public TiffDataCoreClass {
public:
    // Loads the type table before the reader's first AddData.
    InteroperabilityDataObject() { TagType(QString()); }

#define INTEROP_PROPERTY(Name, Tag, Kind) \
    TypedTag::Kind##Type Name() const;    \
    void set##Name(TypedTag::Kind##Arg value);
#include "metadata/InteropProperties.inc"
#undef INTEROP_PROPERTY

protected:
    void CreateTagNameCache() override;
    void CreateTagTypeCache() override;
    QString handleStringValue(const QString& tag, const MetaValue& value) override;
};
