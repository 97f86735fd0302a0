#include "imaging/pipeline/PrintDecodeScale.h"

#include <cmath>

QSize PrintDecodeScale::scaledSize(QSize stored, int denominator)
{
    if (denominator < 1)
        denominator = 1;
    return QSize((stored.width() + denominator - 1) / denominator, (stored.height() + denominator - 1) / denominator);
}

int PrintDecodeScale::denominatorFor(QSize stored, bool quarterTurn, const QRectF& crop, QSize cell)
{
    if (stored.width() < 1 || stored.height() < 1 || cell.width() < 1 || cell.height() < 1 || !crop.isValid()
        || !std::isfinite(crop.width()) || !std::isfinite(crop.height()))
        return 1;
    const QSize upright = quarterTurn ? stored.transposed() : stored;
    int chosen = 1;
    for (int denominator : {2, 4, 8}) {
        const QSize reduced = scaledSize(stored, denominator);
        const QSize reducedUpright = quarterTurn ? reduced.transposed() : reduced;
        // The crop carried onto the reduced picture, rounded down: whatever
        // the cut rounds to, it must still cover the cell.
        const double width = std::floor(crop.width() * reducedUpright.width() / upright.width());
        const double height = std::floor(crop.height() * reducedUpright.height() / upright.height());
        if (width < cell.width() || height < cell.height())
            break;
        chosen = denominator;
    }
    return chosen;
}
