#pragma once
// The Photoshop image resources of an image, one value per resource under
// its id as four upper-case hexadecimal digits ("0406"), each value the
// resource's data bytes. Names the known resources, shows six of them as
// text, writes the store back as "8BIM" resource blocks (first value of each
// id, in store order), and offers typed properties over four resources.
#include "metadata/TiffDataCoreClass.h"

class PhotoshopDataObject : public TiffDataCoreClass {
public:
    // The copyright flag (0x040A) and the watermark flag (0x0410): true
    // unless the value is the single byte 00; false when absent. Setting
    // stores the single byte 01 or 00.
    bool Copyright() const { return flag(QStringLiteral("040A")); }
    void setCopyright(bool on) { setFlag(QStringLiteral("040A"), on); }
    bool Watermark() const { return flag(QStringLiteral("0410")); }
    void setWatermark(bool on) { setFlag(QStringLiteral("0410"), on); }

    // The JPEG quality of 0x0406 on the scale 1 to 12; 0 when absent or not
    // recognised. Setting clamps to 1..12 and keeps up to three bytes of the
    // old value after the two quality bytes.
    qint64 JPEGQuality() const;
    void setJPEGQuality(qint64 quality);

    // The URL resource (0x040B) as text; "" when absent. Setting goes
    // through Set: a nil value removes value 1 (and fails on an absent tag).
    QString URL() const;
    void setURL(const MetaValue& url);

    // The quality 1..12 of a 0x0406 value's first two bytes, 0 otherwise.
    static qint64 convertQualityToInteger(const QByteArray& value);

protected:
    void CreateTagNameCache() override;
    QByteArray GetDataAsRawData() override;
    QString handleStringValue(const QString& tag, const MetaValue& value) override;

private:
    bool flag(const QString& key) const;
    void setFlag(const QString& key, bool on);
};
