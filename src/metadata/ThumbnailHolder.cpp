#include "metadata/ThumbnailHolder.h"

#include "metadata/TIFFDataObject.h"

#include <QFile>

ThumbnailHolder::ThumbnailHolder() = default;

QByteArray ThumbnailHolder::PictureData()
{
    if (!m_picture.isEmpty() || !TIFFData)
        return m_picture;
    const qint64 offset = cutToInteger(TIFFData->JPEGInterchangeFormat());
    const qint64 length = cutToInteger(TIFFData->JPEGInterchangeFormatLength());
    if (offset <= 0 || length <= 0)
        return m_picture;
    const qint64 start = TIFFHeaderOffSet + offset;
    if (!myBuffer.isEmpty()) {
        if (start < myBuffer.size())
            m_picture = myBuffer.mid(start, std::min(length, myBuffer.size() - start));
        return m_picture;
    }
    QFile file(myFile);
    if (myFile.isEmpty() || !file.open(QIODevice::ReadOnly) || start >= file.size())
        return m_picture;
    const qint64 available = file.size() - start;
    if (file.seek(start))
        m_picture = file.read(std::min(length, available));
    return m_picture;
}
