#pragma once
// The JPEG importer of one load: the settings it decodes with and what the
// decode left (the picture, the embedded profile and EXIF block, the
// decoder's warning and colour model). Made anew for each load.
#include "imaging/pipeline/JpegDecoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class JpegImporter {
public:
    static constexpr int kModePicture = 0;     // ordinary decoding into Picture
    static constexpr int kModeRawSamples = 20; // four-byte samples into PictureData

    // Settings.
    QString File;
    int ScaleFactor = 0; // 0 (none), 2, 4 or 8
    int Mode = kModePicture;
    bool AllowDamaged = true;
    bool ReadProfileData = true;
    bool ReadExifData = true;
    // A CMYK or YCCK file is not decoded: Import reads its header (CMYK,
    // ColorSpace) and gives no picture.
    bool HeaderOnlyForCMYK = false;
    // Rows [KeepRowsFrom, KeepRowsTo) of the upright picture at its stored
    // size are all the caller uses; see JpegDecoder::Request. Equal: all.
    double KeepRowsFrom = 0;
    double KeepRowsTo = 0;

    // Results.
    QImage Picture;
    QByteArray PictureData;
    QString WarningMessage;
    // Part of Picture is grey: the file ends early or its data breaks.
    bool Damaged = false;
    QByteArray ProfileData;
    QByteArray ExifData;
    bool CMYK = false;
    int ColorSpace = 0; // the file's JPEG colour space: 4 CMYK, 5 YCCK
    int Width = 0;      // the decoded size; after ReadHeader the stored size
    int Height = 0;
    int StoredWidth = 0; // the frame size in the header, once it was read
    int StoredHeight = 0;
    qint64 FileSize = 0; // the file's size in bytes, once it was opened

    // Decodes File in the current Mode; false when nothing was decoded
    // (lastStatus() says why).
    bool Import();
    // Reads the header only: Width and Height become the stored frame size.
    bool ReadHeader();

    JpegDecoder::Status lastStatus() const { return m_status; }
    QString lastError() const { return m_error; }

private:
    void takeHeader(const JpegDecoder::Result& result);
    JpegDecoder::Status m_status = JpegDecoder::Status::Ok;
    QString m_error;
};
