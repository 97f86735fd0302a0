#pragma once
// The containers that the editor panel embeds and whose own work belongs to
// other parts of the editor: the proofing feedback panel, the crop panel,
// the spread strip. Each holds the fields and raises the events the panel
// relies on; their contents are added by their own work. The colour
// choosers and their bubbles are in colours/.
#include <QColor>
#include <QList>
#include <QString>
#include "editor/colours/BubblePanels.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "editor/feedback/CCFeedback.h"
#include "widgets/grid/WQCell.h"
#include <QWidget>
#include <memory>

class ccZeel;
class Layer;

// A container whose pointer leaving it is reported.
class ExitReportingPanel : public QWidget {
    Q_OBJECT
public:
    explicit ExitReportingPanel(QWidget* parent = nullptr);
    ccZeel* ccs = nullptr;

signals:
    void MouseExit();
    void hideParent();

protected:
    void leaveEvent(QEvent* event) override;
};

// The cells of the spread strip: one per spread in album order, then the
// cell that adds a spread; the cell size is in points. The strip's drawing
// repaints a cell from its cellPictureBuffer while that is set.
struct CellBrowser {
    QList<WQCellRef> cells;
    qint64 cellWidth = 0;
    qint64 cellHeight = 0;
};

class CCSpreadSelector : public ExitReportingPanel {
    Q_OBJECT
public:
    explicit CCSpreadSelector(QWidget* parent = nullptr);
    CellBrowser CellBrowser1;
};

class CCCrop : public QWidget {
    Q_OBJECT
public:
    explicit CCCrop(QWidget* parent = nullptr);
    ccZeel* ccs = nullptr;
    std::shared_ptr<Layer> currentLayer;
    double cropLeft = 0, cropTop = 0, cropWidth = 0, cropHeight = 0;
    double pictureLeft = 0, pictureTop = 0, pictureWidth = 0, pictureHeight = 0;
    double pictureRotation = 0;
    qint64 dragOffsetX = 0, dragOffsetY = 0;
    QString currentDraggedAnchor;
    double prevCenterX = -1, prevCenterY = -1;
    // Loads currentLayer's picture into the panel and shows its crop; the
    // crop work fills in the panel's content. Nothing without a layer.
    void Setup();
    int setupCount() const { return m_setups; }

private:
    int m_setups = 0;
};
