#pragma once
// The tag stores of the Exif, GPS and interoperability directories. The
// reader fills them through AddData; their full tag tables are added with
// the tag classes.
#include "metadata/TiffDataCoreClass.h"

class EXIFDataObject : public TiffDataCoreClass {
public:
    EXIFDataObject() { TagType(QString()); }
    // Tags "9003" and "9004" through stringToDate; invalid when absent.
    QDateTime DateTimeOriginal() const;
    QDateTime DateTimeDigitized() const;

protected:
    QString handleStringValue(const QString& tag, const MetaValue& value) override { return plainText(value); }
};

class GPSDataObject : public TiffDataCoreClass {
public:
    GPSDataObject() { TagType(QString()); }

protected:
    QString handleStringValue(const QString& tag, const MetaValue& value) override { return plainText(value); }
};

class InteroperabilityDataObject : public TiffDataCoreClass {
public:
    InteroperabilityDataObject() { TagType(QString()); }

protected:
    QString handleStringValue(const QString& tag, const MetaValue& value) override { return plainText(value); }
};

// The camera maker note, kept undecoded.
class MakerNoteObject : public TiffDataCoreClass {
public:
    void ProcessMakerNote(const QByteArray& data) { storedRawData = data; }
    QByteArray storedRawData;
};
