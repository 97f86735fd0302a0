#pragma once
// Splits the rows of a picture into bands and works on them at the same
// time (app/SideBySide: the calling thread and idle threads of Qt's global
// pool; a band no pool thread is free for is done by the caller too, so a
// job already running on the pool never waits for itself).
#include <functional>

namespace ParallelBands {
// Calls work(firstRow, endRow) for consecutive bands covering [0, rows),
// each at least minRows tall, and returns when all are done. A band that
// holds memory of its own while it is worked on (`bytesPerRow` for each of
// its rows and of `extraRows` more it reads beyond them) runs beside the
// others only as far as the memory budget's share for work side by side
// holds (SideBySide), and is never made taller than the budget allows one
// band (MemoryBudget::kBandBytes), however few the cores. An exception thrown
// by a band is rethrown here (the first one) once all have ended.
void forRows(int rows, int minRows, const std::function<void(int firstRow, int endRow)>& work,
             qsizetype bytesPerRow = 0, int extraRows = 0);
// How many bands forRows makes of `rows` with these values, and the bands
// themselves: forBands calls work(firstRow, endRow) for `bands` consecutive
// bands, band k starting at rows * k / bands, each holding `bytesPerBand`
// while it runs. For work that must know its bands before they run.
int bandCount(int rows, int minRows, qsizetype bytesPerRow = 0, int extraRows = 0);
void forBands(int rows, int bands, const std::function<void(int firstRow, int endRow)>& work,
              qsizetype bytesPerBand = 0);
// How many bands forRows would make at most: the machine's cores unless a
// limit was set.
int bandLimit();
// Holds forRows to at most `limit` bands (0 or less: the machine's cores
// again; the same limit as SideBySide's). The bands of a row range give the
// same pixels however many there are; a run and its test set this to compare
// a one-core and a many-core run.
void setBandLimit(int limit);
} // namespace ParallelBands
