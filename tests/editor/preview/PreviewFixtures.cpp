#include "PreviewFixtures.h"

#include "imaging/pipeline/PicturePrimitives.h"

#include <cmath>

namespace PreviewFixtures {

LayerPtr image(double left, double top, double width, double height, const QString& path)
{
    LayerPtr l = Layer::create();
    l->ImagePath = path;
    l->left = left;
    l->top = top;
    l->Width = width;
    l->Height = height;
    return l;
}

ZeelGroupPtr group(double L, double T, double W, double H, const LayerList& images, const QString& layout)
{
    ZeelGroupPtr g = ZeelGroup::create();
    g->baseLayer = Layer::create();
    g->baseLayer->sublayers = images;
    g->LayoutCode = layout;
    g->setRunTimeLeft(L);
    g->setRunTimeTop(T);
    g->setRunTimeWidth(W);
    g->setRunTimeHeight(H);
    g->setRunTimeScale(1);
    return g;
}

void loadCropped(Layer& layer, int w, int h, double cl, double ct, double cw, double ch)
{
    QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    layer.setP(picture);
    // A command's crop, given on the picture held.
    layer.setCropOnPicture(QRectF(cl, ct, cw, ch));
}

bool FakeEditor::renderDesignTimePicture(double w, double h, bool, qint64)
{
    lastBox = QSize(int(w), int(h));
    if (!renderGivesPicture || !album) {
        buffer = QImage();
        return false;
    }
    // Fitted at the album's aspect into the box, as the spread rendering does.
    const double fw = ModuleImage::getAspectRatioWidth(album->Width, album->Height, w, h);
    const double fh = ModuleImage::getAspectRatioHeight(album->Width, album->Height, w, h);
    buffer = QImage(int(fw), int(fh), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::white);
    frame = {std::trunc(fw), std::trunc(fh), std::trunc(fw) / album->Width};
    return true;
}

} // namespace PreviewFixtures
