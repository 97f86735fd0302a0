#include "widgets/ButtonStateMachine.h"

#include <QMouseEvent>
#include <QWheelEvent>

ButtonStateMachine::ButtonStateMachine(QWidget* parent)
    : QWidget(parent)
{
    // A sticky button that was switched off under the pointer shows "hover"
    // at the next move, so moves are needed without a held button too.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

bool ButtonStateMachine::isState(const QString& state, const char* name)
{
    return state.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

void ButtonStateMachine::setState(const QString& state)
{
    mstate = state;
    update();
}

bool ButtonStateMachine::isInside(const QPointF& point) const
{
    // Both far edges count as inside.
    return point.x() >= 0 && point.x() <= width() && point.y() >= 0 && point.y() <= height();
}

void ButtonStateMachine::enterEvent(QEnterEvent*)
{
    if (ignoresPointerCrossing())
        return;
    raiseMouseOver();
    if (sticky && isState(mstate, "down"))
        return;
    setCursor(Qt::ArrowCursor);
    setState(QStringLiteral("hover"));
}

void ButtonStateMachine::leaveEvent(QEvent*)
{
    if (ignoresPointerCrossing())
        return;
    raiseMouseExit();
    if (sticky && isState(mstate, "down"))
        return;
    setState(QStringLiteral("up"));
}

void ButtonStateMachine::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (sticky && isState(mstate, "up"))
        setState(QStringLiteral("hover"));
}

void ButtonStateMachine::mousePressEvent(QMouseEvent* event)
{
    if (takesFocusOnPress())
        setFocus(Qt::MouseFocusReason);
    if (!isInside(event->position())) {
        setState(QStringLiteral("up"));
        event->ignore();
        return;
    }
    if (sticky)
        setState(isState(mstate, "down") ? QStringLiteral("up") : QStringLiteral("down"));
    else
        setState(QStringLiteral("down"));
    event->accept();
}

void ButtonStateMachine::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!isInside(event->position()))
        return;
    if (!sticky)
        setState(QStringLiteral("hover"));
    raiseAction();
    update();
}

void ButtonStateMachine::wheelEvent(QWheelEvent* event)
{
    // Not ours: the wheel goes on to whatever holds the button.
    event->ignore();
}
