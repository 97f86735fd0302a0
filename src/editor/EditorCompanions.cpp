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

CCFeedback::CCFeedback(QWidget* parent)
    : QWidget(parent)
{
}

void CCFeedback::loadComments(bool)
{
    // The comments come from the proofing work; the count lets the panel's
    // callers be checked until then.
    ++m_loads;
}
