#pragma once
// The new-album face's list of the album's spreads: two columns (the
// thumbnail, 200 wide; "Spread<n>", 100 wide), rows 70 high, no heading, no
// grid, no scroll bars. Each cell is drawn on a light grey field with a
// separator line under it; a selected row looks like any other.
#include <QTableWidget>

class ProofSpreadList : public QTableWidget {
    Q_OBJECT
public:
    explicit ProofSpreadList(QWidget* parent = nullptr);
    // Appends a row: the thumbnail in column 0's tag, the label in column 1.
    void addSpreadRow(const QImage& thumbnail, const QString& label);
    void DeleteAllRows() { setRowCount(0); }
};
