#include "GroupFixtures.h"

namespace GroupFixtures {

QImage solid(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

ZeelGroupPtr group(const std::vector<ItemShape>& items, const QString& layout, double width,
                   double border, double margin)
{
    ZeelGroupPtr g = ZeelGroup::create();
    g->t = std::make_shared<Template>();
    g->border = border;
    g->margin = margin;
    g->transparentMargin = false;
    g->marginColor = Color::rgb(0, 255, 0);
    g->setWidth(width);
    g->LayoutCode = layout;
    g->baseLayer = Layer::create();
    int n = 0;
    for (const ItemShape& shape : items) {
        LayerPtr layer = Layer::create();
        layer->setP(solid(shape.width, shape.height, shape.colour));
        layer->ImagePath = QStringLiteral("/pictures/item%1.jpg").arg(n++);
        g->baseLayer->sublayers.append(layer);
    }
    g->loadFullsizeTemplate();
    return g;
}

AlbumScope::AlbumScope(double spreadWidth, double pageHeight, double trim, double dpi)
{
    const OpenAlbum::Size size{spreadWidth, pageHeight, trim, dpi};
    OpenAlbum::install([size] { return std::optional<OpenAlbum::Size>(size); });
}

AlbumScope::~AlbumScope()
{
    OpenAlbum::install({});
}

} // namespace GroupFixtures
