#include "widgets/TransparencyCheckerboard.h"

#include <QPainter>

QImage drawTransIcon(int width, int height)
{
    constexpr int largest = 32000;
    if (width < 0 || height < 0 || width > largest || height > largest)
        return {};
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return picture; // a zero size: nothing to draw on
    picture.fill(QColor(0xFF, 0xFF, 0xFF));
    QPainter g(&picture);
    const QColor grey(0x99, 0x99, 0x90);
    constexpr int square = 5;
    for (int x = 0; x <= width; x += square) {
        for (int y = 0; y <= height; y += square) {
            if ((x + y) % 2 == 0)
                g.fillRect(x, y, square, square, grey);
        }
    }
    return picture;
}

