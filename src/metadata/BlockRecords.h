#pragma once
// The plain records among the metadata blocks: the image summary, the JFIF
// APP0 header and the Adobe APP14 segment.
#include <QByteArray>
#include <QString>

class ImageSummaryObject {
public:
    static inline const QString ColorSpaceBlackWhite = QStringLiteral("Black & White");
    static inline const QString ColorSpaceGrayScale = QStringLiteral("Grayscale");
    static inline const QString ColorSpaceIndexed = QStringLiteral("Indexed Color");
    static inline const QString ColorSpaceRGB = QStringLiteral("RGB");
    static inline const QString ColorSpaceCMYK = QStringLiteral("CMYK");
    static inline const QString ColorSpaceMultichannel = QStringLiteral("Multichannel");
    static inline const QString ColorSpaceDuotone = QStringLiteral("Duotone");
    static inline const QString ColorSpaceLab = QStringLiteral("Lab");
    static inline const QString ColorSpaceUnknown = QStringLiteral("Unknown");

    QString FileFormat; // "JPEG", "PNG", "TIFF", "Canon CR2", "Adobe DNG", "Photoshop"
    qint64 Width = 0;
    qint64 Height = 0;
    qint64 Depth = 0;
    qint64 DPI = 0;
    QString ColorSpace;

    bool isGreyScale() const { return ColorSpace == ColorSpaceGrayScale; }
    void setGreyScale(bool grey)
    {
        if (grey)
            ColorSpace = ColorSpaceGrayScale;
    }
};

class JFIFDataObject {
public:
    int Version = 0;
    int units = 0;
    int Xdensity = 0;
    int Ydensity = 0;
    int Xthumbnail = 0;
    int Ythumbnail = 0;

    // "no units", "dpi (Dots Per Inch)", "dpc (Dots per Centimeter)" or "".
    QString unitsText() const;
};

class DCTProfileObject {
public:
    // Keeps the segment's data bytes and reads the Adobe fields from them;
    // an empty block leaves the object unchanged. Missing bytes read as 0.
    void fromRawData(const QByteArray& data);
    QByteArray asRawData() const { return m_raw; }

    QString Kind; // the 5-byte identifier, "Adobe"
    int Version = 0;
    int EncoderUsed = 0;
    int Flags = 0;
    int ColorTransformationCode = 0;

private:
    QByteArray m_raw;
};
