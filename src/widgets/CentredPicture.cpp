#include "widgets/CentredPicture.h"

void drawCentredPicture(QPainter& g, const QSize& area, const QImage& picture)
{
    if (picture.isNull())
        return;
    const int w = picture.width();
    const int h = picture.height();
    const int x = static_cast<int>((area.width() - w) / 2.0);
    const int y = static_cast<int>((area.height() - h) / 2.0);
    g.drawImage(QRect(x, y, w, h), picture);
}
