#include "TestPictures.h"

#include <QDir>

namespace TestPictures {

QRgb patternAt(int x, int y)
{
    return qRgb(x % 256, y % 256, (x / 256 + 16 * (y / 256)) % 256);
}

QImage patterned(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = patternAt(x, y);
    }
    return picture;
}

QString writeImageFile(const QString& folder, const QString& name, int width, int height)
{
    const QString path = QDir(folder).filePath(name);
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    picture.save(path, "PNG");
    return path;
}

} // namespace TestPictures
