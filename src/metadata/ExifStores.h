#pragma once
// The tag stores of the Exif, GPS and interoperability directories, and the
// camera maker note.
#include "metadata/EXIFDataObject.h"
#include "metadata/GPSDataObject.h"
#include "metadata/InteroperabilityDataObject.h"
#include "metadata/TiffDataCoreClass.h"

// The camera maker note, kept undecoded.
class MakerNoteObject : public TiffDataCoreClass {
public:
    void ProcessMakerNote(const QByteArray& data) { storedRawData = data; }
    QByteArray storedRawData;
};
