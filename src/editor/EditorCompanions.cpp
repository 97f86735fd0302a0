#include "editor/EditorCompanions.h"

#include <QPainter>
#include <QPainterPath>

CCBubbleWindowGeneric::CCBubbleWindowGeneric(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void CCBubbleWindowGeneric::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(rect()).adjusted(1, 11, -1, -1), 6, 6);
    const qreal mid = width() / 2.0;
    QPainterPath arrow;
    arrow.moveTo(mid - 10, 12);
    arrow.lineTo(mid, 1);
    arrow.lineTo(mid + 10, 12);
    arrow.closeSubpath();
    g.fillPath(bubble.united(arrow), QColor(0xFF, 0xFF, 0xFF));
    g.setPen(QColor(0xCC, 0xCC, 0xCC));
    g.drawPath(bubble.united(arrow));
}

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

CCCrop::CCCrop(QWidget* parent)
    : QWidget(parent)
{
}

void CCCrop::Setup()
{
    if (!currentLayer)
        return;
    ++m_setups;
}
