#pragma once
// The containers that the editor panel embeds and whose own work belongs to
// other parts of the editor: the proofing feedback panel and the spread
// strip (spreads/CCSpreadSelector.h). Each holds the fields and raises the events the panel relies on;
// their contents are added by their own work. The crop panel is in crop/,
// the colour choosers and their bubbles are in colours/.
#include <QColor>
#include <QList>
#include <QString>
#include "editor/colours/BubblePanels.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "editor/crop/CCCrop.h"
#include "editor/feedback/CCFeedback.h"
#include "editor/spreads/CCSpreadSelector.h"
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

// The spread strip is its own panel (spreads/).

