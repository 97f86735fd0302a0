#include "TinyAlbum.h"

#include "imaging/pipeline/PictureForms.h"

#include "app/Exceptions.h"

#include <QPainter>

QColor TinyAlbum::leftColour(int index)
{
    return QColor::fromHsv((index * 47) % 360, 200, 220);
}

QColor TinyAlbum::rightColour(int index)
{
    return QColor::fromHsv((index * 47 + 180) % 360, 120, 120);
}

void TinyAlbum::prepareForZeel(int index, QStringList& warnings)
{
    prepared << index;
    m_unloaded = missingImage.contains(index) ? 1 : 0;
    if (missingImage.contains(index))
        warnings << QStringLiteral("File not found: /nowhere/missing%1.jpg").arg(index);
    if (partlyPrepared.contains(index))
        throw RuntimeException(QStringLiteral("could not load every image"));
}

QImage TinyAlbum::renderSpread(int index, int width, int height)
{
    if (onRender)
        onRender(index);
    // As the spread renderer: no picture past the longest side there is.
    if (width > PictureForms::kMaxSide || height > PictureForms::kMaxSide)
        return QImage();
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, width / 2, height, leftColour(index));
    painter.fillRect(width / 2, 0, width - width / 2, height, rightColour(index));
    return picture;
}
