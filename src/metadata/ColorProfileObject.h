#pragma once
// An embedded ICC profile: its bytes, where it was found, and the header
// fields and tag table that ProcessColorProfile reads from them. Tags are
// keyed by their four-character signature and hold their data bytes.
#include "metadata/TiffDataCoreClass.h"

class ColorProfileObject : public TiffDataCoreClass {
public:
    ColorProfileObject() { TagType(QString()); }

    // Parses the ICC.1 header and tag table of RawData; a profile shorter
    // than its header leaves the header fields empty.
    void ProcessColorProfile();

    QByteArray RawData;
    QString Stored;     // "In TIFF Header", "In PSD" or "In FFE2 marker"
    int PartCount = 0;  // sequence number of the last JPEG chunk
    int MaxParts = 0;   // number of JPEG chunks
    QString ColorSpace; // data colour space, e.g. "RGB", "CMYK", "GRAY"
    QString ConnectionSpace;
    QString DeviceClass;
    QString Platform;
    QString PreferredCMM;
    QString Version;    // "4.3.0"
    QDateTime CreationDate;

protected:
    QByteArray GetDataAsRawData() override { return RawData; }
    QString handleStringValue(const QString& tag, const MetaValue& value) override { return plainText(value); }
};
