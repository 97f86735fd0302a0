#include "editor/strip/StripOrder.h"

#include <algorithm>

namespace {
constexpr int kDigitPlaces = 10;

void finish(QList<WQCellRef>& cells, bool ascending)
{
    if (!ascending)
        std::reverse(cells.begin(), cells.end());
}
} // namespace

QString StripOrder::fileNameKey(const QString& name)
{
    QString key;
    key.reserve(name.size() + kDigitPlaces);
    qsizetype i = 0;
    while (i < name.size()) {
        if (!name.at(i).isDigit()) {
            key.append(name.at(i++));
            continue;
        }
        qsizetype end = i;
        while (end < name.size() && name.at(end).isDigit())
            ++end;
        const QString run = name.mid(i, end - i);
        key.append(run.rightJustified(kDigitPlaces, QLatin1Char('0')));
        i = end;
    }
    return key;
}

void StripOrder::byDate(QList<WQCellRef>& cells, bool ascending)
{
    std::stable_sort(cells.begin(), cells.end(), [](const WQCellRef& a, const WQCellRef& b) {
        const bool hasA = a && a->dateCreated && a->dateCreated->isValid();
        const bool hasB = b && b->dateCreated && b->dateCreated->isValid();
        if (!hasA || !hasB)
            return !hasA && hasB;
        return *a->dateCreated < *b->dateCreated;
    });
    finish(cells, ascending);
}

void StripOrder::byFileName(QList<WQCellRef>& cells, bool ascending)
{
    QList<QPair<QString, WQCellRef>> keyed;
    keyed.reserve(cells.size());
    for (const WQCellRef& cell : cells)
        keyed.append({cell ? fileNameKey(cell->fileName) : QString(), cell});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int folded = a.first.compare(b.first, Qt::CaseInsensitive);
        if (folded != 0)
            return folded < 0;
        return a.first < b.first;
    });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        cells[i] = keyed[i].second;
    finish(cells, ascending);
}
