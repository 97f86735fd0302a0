#pragma once
// An embedded JPEG thumbnail: from the thumbnail directory (bytes read from
// the image on first use) or from a Photoshop thumbnail resource.

#include <QByteArray>
#include <QString>
#include <memory>

class TIFFDataObject;

class ThumbnailHolder {
public:
    ThumbnailHolder();
    qint64 TIFFHeaderOffSet = 0;
    QString myFile;
    // The bytes of the image read from memory, when it was not a file.
    QByteArray myBuffer;
    std::shared_ptr<TIFFDataObject> TIFFData;
    bool PhotoShop4Thumbnail = false;

    // The thumbnail's JPEG bytes: as set, or read once from the image at
    // TIFFHeaderOffSet + JPEGInterchangeFormat (only what the image holds).
    QByteArray PictureData();
    void setPictureData(const QByteArray& bytes) { m_picture = bytes; }

private:
    QByteArray m_picture;
};
