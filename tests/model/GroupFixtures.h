#pragma once
// Small groups made at test time: solid-colour items of given picture sizes,
// a template, and a fixed open album.
#include "model/OpenAlbum.h"
#include "model/ZeelGroup.h"

#include <QColor>
#include <QImage>
#include <utility>
#include <vector>

namespace GroupFixtures {

QImage solid(int width, int height, const QColor& colour);

struct ItemShape {
    int width;
    int height;
    QColor colour = Qt::red;
};

// A group with a fresh template, the given style and one image item per shape
// (each holding its picture, crop = whole picture).
ZeelGroupPtr group(const std::vector<ItemShape>& items, const QString& layout, double width,
                   double border = 0, double margin = 0);

// Installs a fixed open album for the life of the object.
class AlbumScope {
public:
    AlbumScope(double spreadWidth, double pageHeight, double trim = 0, double dpi = 300);
    ~AlbumScope();
};

} // namespace GroupFixtures
