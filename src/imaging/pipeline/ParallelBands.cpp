#include "imaging/pipeline/ParallelBands.h"

#include "app/SideBySide.h"

#include <algorithm>

int ParallelBands::bandLimit()
{
    return SideBySide::limit();
}

void ParallelBands::setBandLimit(int limit)
{
    SideBySide::setLimit(limit);
}

void ParallelBands::forRows(int rows, int minRows, const std::function<void(int, int)>& work, qsizetype bytesPerRow,
                            int extraRows)
{
    if (rows <= 0)
        return;
    const int bands = std::clamp(rows / std::max(1, minRows), 1, bandLimit());
    if (bands == 1) {
        work(0, rows);
        return;
    }
    const qsizetype bandRows = (rows + bands - 1) / bands + std::max(0, extraRows);
    SideBySide::forEach(
        bands, [&](int band) { work(int(qint64(rows) * band / bands), int(qint64(rows) * (band + 1) / bands)); },
        std::max<qsizetype>(0, bytesPerRow) * bandRows);
}
