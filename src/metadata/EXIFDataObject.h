#pragma once
// The tag store of an image's Exif directory: the names and field types of
// its 57 tags, a readable text for every value, and one typed property per
// tag (getter `Name()`, setter `setName(value)`) over the tag's first value.
#include "metadata/TiffDataCoreClass.h"
#include "metadata/TypedTagValues.h"

class EXIFDataObject : public TiffDataCoreClass {
public:
    // Loads the type table at once: AddData records the file's types in it,
    // and a table created by AddData first would never get the Exif types.
    EXIFDataObject() { TagType(QString()); }

#define EXIF_PROPERTY(Name, Tag, Kind, Rule) \
    TypedTag::Kind##Type Name() const;       \
    void set##Name(TypedTag::Kind##Arg value);
#include "metadata/ExifProperties.inc"
#undef EXIF_PROPERTY

protected:
    void CreateTagNameCache() override;
    void CreateTagTypeCache() override;
    QString handleStringValue(const QString& tag, const MetaValue& value) override;

private:
    QString ruleText(const QString& tag, const MetaValue& value);
};
