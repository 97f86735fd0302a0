#pragma once
// An embedded ICC profile: its bytes, where it was found, the header fields
// that ProcessColorProfile reads from them, and every entry of its tag table
// as a tag keyed by its four-character signature (the data bytes), plus the
// header's device manufacturer ("dmnd") and model ("dmdd"). Texts taken from
// the profile are its bytes, one Latin-1 character per byte, unconverted.
#include "metadata/TiffDataCoreClass.h"

class ColorProfileObject : public TiffDataCoreClass {
public:
    ColorProfileObject() { TagType(QString()); }

    // Decodes RawData into the header fields and tags and logs them. A
    // profile of 128 bytes or fewer changes nothing; the tag walk stops at
    // the first entry that does not fit, keeping the tags before it. Run
    // again, it adds the tags again.
    void ProcessColorProfile();

    QString ColorSpace;       // data colour space, four characters ("RGB ")
    QDateTime CreatedDate;    // invalid until decoded
    qint64 MaxParts = 0;      // chunk count of the JPEG segments that carried it
    qint64 PartCount = 0;     // sequence number of the last such segment
    QString PCS;              // connection space, "XYZ " or "Lab "
    QString PreferredCMMType;
    QString PrimaryPlatform;  // the platform's name
    QString ProfileDevice;    // the profile/device class's name
    double ProfileVersion = 0; // major + minor / 10
    QByteArray RawData;
    QString Stored;           // "In TIFF Header", "In PSD" or "In FFE2 marker"

    // The names of the class, platform and technology signatures (any
    // letter case); empty for unlisted ones.
    static QString deviceClassName(const QByteArray& signature);
    static QString platformName(const QByteArray& signature);
    static QString technologyName(const QByteArray& signature);

protected:
    void CreateTagNameCache() override;
    QByteArray GetDataAsRawData() override { return RawData; }
    QString handleStringValue(const QString& tag, const MetaValue& value) override;
};
