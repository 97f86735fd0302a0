#pragma once
// Photoshop image resources kept raw under their four-digit hex ids; the raw
// form is one "8BIM" resource block per id.
#include "metadata/TiffDataCoreClass.h"

class PhotoshopDataObject : public TiffDataCoreClass {
public:
    MetaValue JPEGQuality() const { return Get(QStringLiteral("0406"), 1); }
    MetaValue URL() const { return Get(QStringLiteral("040B"), 1); }
    MetaValue Watermark() const { return Get(QStringLiteral("0410"), 1); }

protected:
    void CreateTagNameCache() override;
    QByteArray GetDataAsRawData() override;
    QString handleStringValue(const QString& tag, const MetaValue& value) override { return plainText(value); }
};
