#pragma once
// The inner gap of a group under the pointer: the band of the canvas that
// counts as the gap (canvas pixels) and the indexes of the two items it
// separates ("before,after" in the base layer's sublayers). The group's hit
// test makes it; dragging the gap asks it which items move on each side.
#include "model/Layer.h"

#include <QList>
#include <QString>

class SelectedMargin {
public:
    QString betweenlayers;
    double h = 0;
    double l = 0;
    double t = 0;
    double w = 0;

    // w / h, or 0 unless both are above 0. Above 1: a horizontal gap.
    double AR() const;
    qint64 LayerBefore() const;
    qint64 LayerAfter() const;

    // Indexes into baseLayer's sublayers of the items sharing the reference
    // item's left (columns) or top (rows) exactly: from the item before the
    // gap down to 0 for the left / top side, from the item after it up to
    // the last for the right / bottom side. Empty when the reference index
    // is past the last item.
    QList<qint64> LeftColumnAffectedLayers(const Layer& baseLayer) const;
    QList<qint64> RightColumnAffectedLayers(const Layer& baseLayer) const;
    QList<qint64> TopRowAffectedLayers(const Layer& baseLayer) const;
    QList<qint64> BottomRowAffectedLayers(const Layer& baseLayer) const;
};
