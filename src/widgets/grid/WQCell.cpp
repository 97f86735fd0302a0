#include "widgets/grid/WQCell.h"

#include <QRandomGenerator>

WQCell::WQCell()
{
    // Identity: the moment of creation in seconds, directly followed by a
    // random number; cells only compare identities for equality.
    const double seconds = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const quint32 random = QRandomGenerator::global()->bounded(1u, 10000001u);
    uniqueID = QString::number(seconds, 'f', 3) + QString::number(random);
}

bool WQCell::isCustomCell() const
{
    return layoutString.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0;
}

WQCellRef WQCell::getWinnerCell()
{
    if (similarFiles.isEmpty() || winner)
        return weak_from_this().lock();
    // The count is taken anew at each step: a winner test may not change the
    // array today, but the walk must stay valid if it ever does.
    for (qsizetype i = 0; i < similarFiles.size(); ++i) {
        const WQCellRef& candidate = similarFiles.at(i);
        if (candidate && candidate->winner)
            return candidate;
    }
    return {};
}

QImage WQCell::getWinnerThumbnail()
{
    if (similarFiles.isEmpty() || winner)
        return thumbnail();
    const WQCellRef cell = getWinnerCell();
    return cell ? cell->thumbnail() : QImage();
}
