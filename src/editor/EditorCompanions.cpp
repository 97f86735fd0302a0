#include "editor/EditorCompanions.h"

ExitReportingPanel::ExitReportingPanel(QWidget* parent)
    : QWidget(parent)
{
}

void ExitReportingPanel::leaveEvent(QEvent*)
{
    emit MouseExit();
}

CCSpreadSelector::CCSpreadSelector(QWidget* parent)
    : ExitReportingPanel(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xEA, 0xEA, 0xEA));
    setPalette(palette);
}
