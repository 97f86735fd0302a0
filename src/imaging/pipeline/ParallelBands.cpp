#include "imaging/pipeline/ParallelBands.h"

#include "app/MemoryBudget.h"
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

int ParallelBands::bandCount(int rows, int minRows, qsizetype bytesPerRow, int extraRows)
{
    if (rows <= 0)
        return 0;
    int bands = std::clamp(rows / std::max(1, minRows), 1, bandLimit());
    // However few the cores, no band holds more than the budget allows one.
    if (bytesPerRow > 0) {
        const qsizetype mostRows = std::max<qsizetype>(1, MemoryBudget::kBandBytes / bytesPerRow - std::max(0, extraRows));
        bands = std::max(bands, int(std::min<qsizetype>(rows, (rows + mostRows - 1) / mostRows)));
    }
    return bands;
}

void ParallelBands::forBands(int rows, int bands, const std::function<void(int, int)>& work, qsizetype bytesPerBand)
{
    if (rows <= 0 || bands <= 0)
        return;
    if (bands == 1) {
        work(0, rows);
        return;
    }
    SideBySide::forEach(
        bands, [&](int band) { work(int(qint64(rows) * band / bands), int(qint64(rows) * (band + 1) / bands)); },
        std::max<qsizetype>(0, bytesPerBand));
}

void ParallelBands::forRows(int rows, int minRows, const std::function<void(int, int)>& work, qsizetype bytesPerRow,
                            int extraRows)
{
    const int bands = bandCount(rows, minRows, bytesPerRow, extraRows);
    if (bands <= 0)
        return;
    const qsizetype bandRows = (rows + bands - 1) / bands + std::max(0, extraRows);
    forBands(rows, bands, work, std::max<qsizetype>(0, bytesPerRow) * bandRows);
}
