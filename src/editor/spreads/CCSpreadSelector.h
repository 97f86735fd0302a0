#pragma once
// The spread strip: a panel holding a cell browser of spread thumbnails (one
// cell per spread of the open album in album order, then the cell that adds
// a spread) and a drawn scroll bar beside it. A click on a spread's cell
// makes it the editor's spread; the add cell appends a spread; the delete box
// on a thumbnail removes one; dragging a thumbnail reorders the album.
//
// The browser's events reach the handlers below through direct connections,
// so they run synchronously and may re-enter (adding a spread selects the new
// cell, which runs the whole selection before the add goes on).
#include "widgets/grid/CellBrowser.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <memory>

class QResizeEvent;
class Spread;
class SpreadThumbnailQueue;
class ZSScrollBar;
class ccZeel;

class CCSpreadSelector : public QWidget {
    Q_OBJECT
public:
    explicit CCSpreadSelector(QWidget* parent = nullptr);
    ~CCSpreadSelector() override;

    // The editor whose album the strip shows; empty until the host sets it.
    ccZeel* ccs = nullptr;
    CellBrowser& CellBrowser1;
    ZSScrollBar& ZSScrollBar2;

    // ---- filling and thumbnails ----
    // The thumbnail box of a cell on this display, in device pixels.
    QSize thumbnailBox() const;
    // Rebuilds every cell from the spreads (album order) and the add cell.
    // A spread whose kept thumbnail fits shows it at once; the others show a
    // blank of their background colour until their thumbnail, asked for off
    // the GUI thread, arrives. Sets each spread's Order to its index.
    void fillFromSpreads(const QList<std::shared_ptr<Spread>>& spreads);
    // Asks for the spread's thumbnail anew (its cell keeps its picture until
    // the new one comes).
    void askThumbnail(const std::shared_ptr<Spread>& spread);
    // Empties the strip and drops the thumbnails still to come, without
    // waiting for the renders under way (they use nothing of the album).
    void clearForNewProject();
    SpreadThumbnailQueue& thumbnails() { return *m_thumbnails; }

    // ---- handlers ----
    void ZSScrollBar2_ValueChanged(qint64 value);
    QImage CellBrowser1_customCellPictureEvent(const WQCellRef& cell);
    void CellBrowser1_CellsReordered();
    void CellBrowser1_CellSelected(const WQCellRef& cell);
    void CellBrowser1_CellDoubleClicked(const WQCellRef& cell);
    void CellBrowser1_ScrollMaxChange(qint64 maximum);
    bool CellBrowser1_MouseWheel(int x, int y, int dx, int dy);
    WQCellRef CellBrowser1_NewCell(qint64 index);
    void CellBrowser1_CellDeleted(qint64 index);
    bool CellBrowser1_MouseDown(int x, int y);
    bool withinCellDelete(const WQCellRef& cell) const;

signals:
    void MouseExit();
    void hideParent();

protected:
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The selection of a spread's cell; raiseHide: a double click.
    void selectSpread(const WQCellRef& cell, bool raiseHide);
    void addSpread();
    void thumbnailArrived(const std::shared_ptr<Spread>& spread, const QImage& picture);

    SpreadThumbnailQueue* m_thumbnails = nullptr;
};
