#pragma once
// The tag store of an image's GPS directory: the names and field types of
// the 31 GPS tags and a readable text for every value, the coded values
// written out in words.
#include "metadata/TiffDataCoreClass.h"

class GPSDataObject : public TiffDataCoreClass {
public:
    // Loads the type table before the reader's first AddData.
    GPSDataObject() { TagType(QString()); }

protected:
    void CreateTagNameCache() override;
    void CreateTagTypeCache() override;
    QString handleStringValue(const QString& tag, const MetaValue& value) override;
};
