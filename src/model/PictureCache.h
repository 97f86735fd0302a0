#pragma once
// One picture a group keeps at hand for an item: the image at "Medium" in
// sRGB and the path of the layer it was loaded for.
#include <QImage>
#include <QString>

struct pictureCache {
    QString path;
    QImage pic;
};
