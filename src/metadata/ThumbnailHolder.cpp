#include "metadata/ThumbnailHolder.h"

#include "metadata/TIFFDataObject.h"

#include <QFile>

ThumbnailHolder::ThumbnailHolder() = default;

QByteArray ThumbnailHolder::PictureData()
{
    if (!m_picture.isEmpty() || !TIFFData)
        return m_picture;
    const double offset = TIFFData->JPEGInterchangeFormat();
    const double length = TIFFData->JPEGInterchangeFormatLength();
    if (offset <= 0 || length <= 0)
        return m_picture;
    const qint64 start = TIFFHeaderOffSet + qint64(offset);
    if (!myBuffer.isEmpty()) {
        if (start < myBuffer.size())
            m_picture = myBuffer.mid(start, qint64(std::min<double>(length, double(myBuffer.size() - start))));
        return m_picture;
    }
    QFile file(myFile);
    if (myFile.isEmpty() || !file.open(QIODevice::ReadOnly) || start >= file.size())
        return m_picture;
    const qint64 available = file.size() - start;
    if (file.seek(start))
        m_picture = file.read(qint64(std::min<double>(length, double(available))));
    return m_picture;
}
