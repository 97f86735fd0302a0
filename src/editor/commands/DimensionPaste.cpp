#include "editor/commands/DimensionPaste.h"

#include "editor/resize/GroupStretch.h"

#include <cmath>

namespace DimensionPaste {

QString aspectText(const ZeelGroup& source)
{
    return QStringLiteral("Aspect") + QString::number(source.width() / source.height());
}

void pasteSize(ZeelGroup& target, const ZeelGroup& source, double scale)
{
    GroupStretch::setMouseDown(target);
    const double cx = std::trunc(target.left + target.width() / 2);
    const double cy = std::trunc(target.top + target.height() / 2);
    const double W = source.width();
    const double H = source.height();
    GroupStretch::stretchGeneric(target, scale, cx - W / 2, cy - H / 2, W, H);
}

} // namespace DimensionPaste
