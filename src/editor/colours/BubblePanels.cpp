#include "editor/colours/BubblePanels.h"

#include "editor/EditorCanvas.h"
#include "editor/colours/CCBGColor.h"

#include <QEvent>
#include <QPainter>
#include <QPolygon>
#include <cmath>

void paintSpeechBubble(QPainter& g, int w, int h)
{
    constexpr int arrow = 6;
    const QColor fill(217, 217, 217, 255 - 17);
    g.save();
    g.setPen(Qt::NoPen);
    g.setBrush(fill);
    const double x0 = w / 2.0 - arrow / 2.0;
    auto cut = [](double v) { return static_cast<int>(std::trunc(v)); };
    g.drawPolygon(QPolygon({QPoint(cut(x0), arrow), QPoint(cut(x0 + arrow), 0), QPoint(cut(x0 + 2 * arrow), arrow)}));
    // Arcs 20 wide and 20 high: a corner radius of 10.
    g.setRenderHint(QPainter::Antialiasing);
    g.drawRoundedRect(QRectF(0, arrow, w, h - arrow), 10, 10);
    g.restore();
}

CCBubbleWindowGeneric::CCBubbleWindowGeneric(QWidget* parent)
    : QWidget(parent)
{
    resize(125, 112);
    m_canvas = new EditorCanvas(this);
    m_canvas->setObjectName(QStringLiteral("CanvasBubble"));
    m_canvas->setFocusPolicy(Qt::NoFocus);
    m_canvas->setGeometry(rect());
    m_canvas->Paint = [this](QPainter& g) { paintSpeechBubble(g, m_canvas->width(), m_canvas->height()); };
    // The panel itself does not react to the pointer leaving the bubble.
    m_canvas->MouseExit = [] {};
}

void CCBubbleWindowGeneric::resizeEvent(QResizeEvent*)
{
    m_canvas->setGeometry(rect());
}

void CCBubbleWindowGeneric::leaveEvent(QEvent*)
{
    emit MouseExit();
}

CCBubbleWindowBGColor::CCBubbleWindowBGColor(QWidget* parent)
    : CCBubbleWindowGeneric(parent)
{
    resize(125, 105);
    m_chooser = new CCBGColor(CanvasBubble());
    m_chooser->setObjectName(QStringLiteral("CCBGColor1"));
    m_chooser->setGeometry(0, 5, 125, 100);
    connect(m_chooser, &CCBGColor::ButtonClicked, this, &CCBubbleWindowBGColor::CCBGColor1_ButtonClicked);
    connect(m_chooser, &CCBGColor::hideParent, this, &CCBubbleWindowBGColor::CCBGColor1_hideParent);
}

bool CCBubbleWindowBGColor::event(QEvent* event)
{
    // Qt hands the window's deactivation down to its visible children.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        Event_Deactivate();
    return CCBubbleWindowGeneric::event(event);
}

void CCBubbleWindowBGColor::hideEvent(QHideEvent* event)
{
    CCBubbleWindowGeneric::hideEvent(event);
    emit hidden();
}
