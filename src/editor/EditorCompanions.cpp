#include "editor/EditorCompanions.h"

ExitReportingPanel::ExitReportingPanel(QWidget* parent)
    : QWidget(parent)
{
}

void ExitReportingPanel::leaveEvent(QEvent*)
{
    emit MouseExit();
}
