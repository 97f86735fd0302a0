#pragma once
// The plain records among the metadata blocks: the image summary, the JFIF
// APP0 header and the Adobe APP14 segment. The reader sets their fields.
#include <QByteArray>
#include <QString>

class ImageSummaryObject {
public:
    // The colour-space names, translatable (key "ImageSummaryObject.<name>");
    // the empty language is the current one. No translation is shipped, so
    // these give their default texts.
    static QString ColorSpaceBlackWhite(const QString& language = QString());
    static QString ColorSpaceCMYK(const QString& language = QString());
    static QString ColorSpaceDuotone(const QString& language = QString());
    static QString ColorSpaceGrayScale(const QString& language = QString());
    static QString ColorSpaceIndexed(const QString& language = QString());
    static QString ColorSpaceLab(const QString& language = QString());
    static QString ColorSpaceMultichannel(const QString& language = QString());
    static QString ColorSpaceRGB(const QString& language = QString());
    static QString ColorSpaceUnknown(const QString& language = QString());

    QString ColorSpace;
    qint64 Depth = 0;
    qint64 DPI = 0;
    QString FileFormat; // "JPEG", "PNG", "Photoshop", "TIFF", "Adobe DNG", "Canon CR2"
    qint64 Height = 0;
    qint64 Width = 0;

    // Width to height as two whole numbers, "3:2"; "1:1" for equal sides.
    QString AspectRatio() const;
    // Width x height / 1,000,000, unrounded.
    double Megapixel() const;
    // Whether ColorSpace is the grayscale name (any letter case); setting
    // true makes it so, setting false changes nothing.
    bool isGreyScale() const;
    void setGreyScale(bool grey);
};

class JFIFDataObject {
public:
    qint64 units = 0;     // 0 none, 1 dots per inch, 2 dots per centimetre
    qint64 Version = 0;   // the major version
    qint64 Xdensity = 0;
    qint64 Xthumbnail = 0;
    qint64 Ydensity = 0;
    qint64 Ythumbnail = 0;

    // "no units", "dpi (Dots Per Inch)", "dpc (Dots per Centimeter)" or "".
    QString unitsText() const;
};

class DCTProfileObject {
public:
    // The segment's data exactly as last decoded, for writing back.
    QByteArray asRawData() const { return rawData; }
    // Decodes the Adobe fields of the segment data (all fields big-endian:
    // identifier, version, two flag words, transform code). Empty data
    // changes nothing. Data too short for a field throws
    // OutOfBoundsException at that field: the fields before it keep their
    // new values, it and the later ones and the raw bytes their old ones.
    void fromRawData(const QByteArray& data);

    qint64 ColorTransformationCode = 0;
    qint64 EncoderUsed = 0; // signed 16-bit
    qint64 Flags = 0;       // signed 16-bit
    QString Kind;           // the first five bytes, "Adobe"
    qint64 Version = 0;     // signed 16-bit

private:
    QByteArray rawData;
};
