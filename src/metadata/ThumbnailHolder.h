#pragma once
// An embedded thumbnail: the JPEG of a TIFF structure's thumbnail directory
// (located by its JPEGInterchangeFormat and JPEGInterchangeFormatLength and
// read from the image when first asked for), or the JPEG of a Photoshop
// thumbnail resource, handed over as bytes. A Photoshop 4.0 thumbnail
// (resource 0x0409) stores blue, green, red; its decoded picture gets red
// and blue exchanged.
#include "metadata/BlockRecords.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

class TIFFDataObject;

class ThumbnailHolder {
public:
    ThumbnailHolder();
    virtual ~ThumbnailHolder();

    std::shared_ptr<JFIFDataObject> JFIFData; // declared for the thumbnail's own JFIF header
    QString myFile;
    // The bytes of the image when it was read from memory, not from a file.
    QByteArray myBuffer;
    bool PhotoShop4Thumbnail = false;
    std::shared_ptr<TIFFDataObject> TIFFData;
    qint64 TIFFHeaderOffSet = 0; // file position of the TIFF header

    // The thumbnail's JPEG bytes, "" when there are none. Read once from the
    // image at TIFFHeaderOffSet + JPEGInterchangeFormat (what the image holds
    // of the stated length) and kept.
    QByteArray PictureData();
    // Replaces the bytes and forgets the decoded picture.
    void setPictureData(const QByteArray& bytes);

    // The decoded thumbnail; null when there is none or it is no picture.
    QImage PIcture();
    // Replaces the thumbnail by the picture as JPEG at quality 80; a null
    // picture leaves the holder empty.
    void setPIcture(const QImage& picture);

    // A copy with red and blue exchanged in every pixel, fully opaque.
    virtual QImage FixPhotoShop4Preview(const QImage& picture);
    // No format detection takes place.
    virtual qint64 Format() { return 0; }

private:
    // The located bytes from the image, "" when they cannot be had.
    QByteArray readLocated() const;

    QImage CachedPicture;
    QByteArray RawPictureData;
};
