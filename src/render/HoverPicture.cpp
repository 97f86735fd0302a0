#include "render/HoverPicture.h"

#include "imaging/pipeline/PicturePrimitives.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"
#include "render/MarkDrawing.h"

#include <QPainter>
#include <new>

QImage SpreadRender::getMouseMovePicture(const Spread& spread)
{
    if (!spread.changedHover || spread.buffer.isNull())
        return QImage();
    QImage none;
    QImage picture = ModuleImage::SmartCreateNewPicture(none, spread.buffer.width(), spread.buffer.height());
    if (picture.isNull())
        throw std::bad_alloc();
    QPainter g(&picture);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    ModuleImage::DrawPictureBetter(&g, spread.buffer, 0, 0, 0, 0, 0, 0, 0, 0);
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor fill = spread.bgColor.toQColor();
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || group->selected || !group->hover || MarkDrawing::isSingleTextGroup(*group))
            continue;
        MarkDrawing::resizeHandles(g, *group, fill, ModuleImage::Retina);
    }
    return picture;
}
