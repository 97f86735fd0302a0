#include "model/SelectedMargin.h"

#include "model/LeadingNumber.h"


namespace {
qint64 field(const QString& text, int index)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (index >= parts.size())
        return 0;
    return leadingInteger(parts.at(index));
}

enum class Axis { Left, Top };

double position(const Layer& item, Axis axis)
{
    return axis == Axis::Left ? item.left : item.top;
}

QList<qint64> sharing(const Layer& baseLayer, qint64 reference, Axis axis, int step)
{
    QList<qint64> found;
    const LayerList& items = baseLayer.sublayers;
    if (reference < 0 || reference > items.size() - 1 || !items.at(reference))
        return found;
    const double wanted = position(*items.at(reference), axis);
    for (qint64 i = reference; i >= 0 && i < items.size(); i += step)
        if (items.at(i) && position(*items.at(i), axis) == wanted)
            found.append(i);
    return found;
}
} // namespace

double SelectedMargin::AR() const
{
    return (w > 0 && h > 0) ? w / h : 0;
}

qint64 SelectedMargin::LayerBefore() const
{
    return field(betweenlayers, 0);
}

qint64 SelectedMargin::LayerAfter() const
{
    return field(betweenlayers, 1);
}

QList<qint64> SelectedMargin::LeftColumnAffectedLayers(const Layer& baseLayer) const
{
    return sharing(baseLayer, LayerBefore(), Axis::Left, -1);
}

QList<qint64> SelectedMargin::RightColumnAffectedLayers(const Layer& baseLayer) const
{
    return sharing(baseLayer, LayerAfter(), Axis::Left, +1);
}

QList<qint64> SelectedMargin::TopRowAffectedLayers(const Layer& baseLayer) const
{
    return sharing(baseLayer, LayerBefore(), Axis::Top, -1);
}

QList<qint64> SelectedMargin::BottomRowAffectedLayers(const Layer& baseLayer) const
{
    return sharing(baseLayer, LayerAfter(), Axis::Top, +1);
}
