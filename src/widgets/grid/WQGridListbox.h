#pragma once
// The thumbnail grid: a list box whose every position (row, column) holds at
// most one WQCell as its cell tag and is painted by the grid itself (the
// thumbnail scaled into a box derived from maxThumbnail, selection outlines
// in the brand colour, the name below). Fills place new cells from layout
// designs, spreads, undo states, folders of images or a prepared list; the
// layout pass re-places the cells when the column count must follow the
// width again. Everything runs on the GUI thread.
#include "widgets/grid/GridListBox.h"
#include "widgets/grid/GridSources.h"
#include "widgets/grid/WQCell.h"

#include <QColor>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QStringList>

class WQGridListbox : public GridListBox {
    Q_OBJECT
public:
    explicit WQGridListbox(QWidget* parent = nullptr);

    // --- Properties ---------------------------------------------------------
    QColor bgcol = QColor(0x4C, 0x4C, 0x4C);
    // The folder of the last folder fill; empty until one got past its start.
    QString currentFolder;
    bool forDesignLayouts = false;
    qint64 gridCount() const { return mgridCount; }
    void setGridCount(qint64 count) { mgridCount = count; }
    bool loading = false;
    qint64 maxThumbnail = 100;
    // Age limit in seconds of the files the filtered rebuild admits; -1: none.
    double maxTime = 0;
    qint64 mouseDownX = 0;
    qint64 mouseDownY = 0;
    bool needResize = false;
    qint64 r = 0;
    bool singleCellSectionOnly = false;
    bool suppressResizing = false;

    // --- Layout pass, queries of one position --------------------------------
    void RedrawSizing();
    WQCellRef getCellFromXY(int x, int y) const;
    // Reading the flag consumes it.
    bool isCellHovered(int row, int column);
    bool isCellSelected(int row, int column) const;
    // The name shown under a thumbnail: the file name without any ".jpg".
    static QString cellLabel(const QString& fileName);

    // --- Selection -----------------------------------------------------------
    void SelectCell(int row, int column, bool raiseEvent);
    void SelectAll();
    void DeselectAll();
    void DeselectAllSILENT();
    QList<WQCellRef> getSelectedCells() const;
    qint64 getSelectedCount() const;
    QList<QFileInfo> getSelectedFiles() const;
    qint64 getSelectedIndex() const;

    // --- Fills ---------------------------------------------------------------
    void SetCurrentLayouts(const QList<QImage>& pictures, const QStringList& layoutStrings,
                           qint64 imageUpperBound);
    // The picture of each layout cell replaced by the picture of its layout
    // string in `pictures` (the "custom" cell kept as it is): nothing else
    // changes, no cell is selected or scrolled to, and only the cells on
    // view are painted again. False, with nothing changed, when the grid
    // holds other layouts than `layoutStrings`.
    bool ReplaceLayoutPictures(const QList<QImage>& pictures, const QStringList& layoutStrings);
    void SetCurrentSpreads(const QList<GridSpreadRef>& spreads);
    void UpdateSpread(const GridSpreadRef& spread);
    void SetCurrentStates(const QList<GridUndoStateRef>& states);
    void AddState(const GridUndoStateRef& state);
    void SetCurrentFolder(const QString& folder);
    void SetCurrentFolderJPEG(const QString& folder);
    void SetCurrentFolderALL(const QString& folder);
    void RedrawFilter();
    void SetCurrentCells(const QList<WQCellRef>& cells);

    // Index of the first cell whose filePath is the file's absolute path
    // (letter case ignored); -1 when none or when no file is given.
    static qint64 ContainsThisFile(const QList<WQCellRef>& cells, const QFileInfo* file);
    // A folder entry may become a cell: given, visible and not a directory.
    static bool IsValidForWQCELL(const QFileInfo* file);

signals:
    void CellDeselected(WQCellRef cell);
    void CellSelected(WQCellRef cell, qint64 row);
    void gridCountChanged(qint64 count);
    void ProgressDone();
    void ProgressUpdate(qint64 percent);

protected:
    // The creation time of a folder entry, for the filtered rebuild's age
    // test (its birth time where the file system keeps one).
    virtual QDateTime entryCreationTime(const QFileInfo& entry) const;

    bool CellBackgroundPaint(QPainter* g, const QSize& size, int row, int column) override;
    bool CellClick(int row, int column, int x, int y) override;
    bool MouseDown(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y) override;
    bool ConstructContextualMenu(QMenu* base, int x, int y) override;
    bool ContextualMenuAction(QAction* hitItem) override;

private:
    // Column set-up shared by the fills: count (at least one), equal widths,
    // row height, first empty row.
    int setUpColumns();
    void writeEqualColumnWidths(int columns);
    // After a cell is stored at (row, column): the next position.
    void advance(int& row, int& column);
    void runFolderFill(const QString& folder, int decoding, const QString& cmykSuffix, bool filtered);
    WQCellRef spreadCell(const GridSpreadRef& spread) const;
    WQCellRef stateCell(const GridUndoStateRef& state) const;

    qint64 mgridCount = 0;
};

// A percentage of progress: reached / total formed first, then x 100, cut.
qint64 gridProgressPercent(qint64 reached, qint64 total);
// One turn of the event loop of at most one millisecond.
void gridDoEvents();
