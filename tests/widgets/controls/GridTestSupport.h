#pragma once
// Fixtures for the grid tests: tiny JPEG files made at test time, a record
// of a grid's events, and a shown grid of a given size.
#include "widgets/grid/WQGridListbox.h"

#include <QColor>
#include <QStringList>
#include <memory>

namespace gridtest {

// Writes a w x h JPEG of one colour; returns its absolute path.
QString writeJpeg(const QString& folder, const QString& name, int width, int height,
                  const QColor& colour = QColor(200, 80, 40));
// Writes a w x h JPEG with four (CMYK) components.
QString writeCmykJpeg(const QString& folder, const QString& name, int width, int height);
QImage picture(int width, int height, const QColor& colour = QColor(30, 120, 200));

// Every event of a grid as a line of text, in the order raised:
// "selected <name> <row>", "deselected <name>", "count <n>", "done",
// "progress <n>". A cell's name is its fileName, else its layoutString.
class EventLog {
public:
    explicit EventLog(WQGridListbox& grid);
    QStringList lines;
    // Disconnects with the log.
    QObject context;
    QStringList only(const QString& prefix) const;
    void clear() { lines.clear(); }
};

// A grid shown offscreen with the given drawing area.
std::unique_ptr<WQGridListbox> shownGrid(int width, int height);

// The names of the cells at each position, row by row: "a b -" etc.
QStringList rowsOf(const WQGridListbox& grid);

// Cells named by their fileName.
QList<WQCellRef> namedCells(const QStringList& names);

} // namespace gridtest
