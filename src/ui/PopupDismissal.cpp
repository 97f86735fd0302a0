#include "ui/PopupDismissal.h"

#include <QApplication>
#include <QEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

PopupDismissal::PopupDismissal(QWidget* panel, std::function<QRect()> zone, std::function<void()> close,
                               Escape escape)
    : QObject(panel)
    , m_panel(panel)
    , m_zone(std::move(zone))
    , m_close(std::move(close))
    , m_escape(escape)
{
    panel->installEventFilter(this);
    if (panel->isVisible())
        listen(true);
}

void PopupDismissal::listen(bool on)
{
    if (on == m_listening)
        return;
    m_listening = on;
    if (on) {
        qApp->installEventFilter(this);
        m_focus = connect(qApp, &QGuiApplication::focusWindowChanged, this, &PopupDismissal::focusWindowChanged);
    } else {
        qApp->removeEventFilter(this);
        disconnect(m_focus);
    }
}

bool PopupDismissal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel) {
        if (event->type() == QEvent::Show)
            listen(true);
        else if (event->type() == QEvent::Hide)
            listen(false);
        return false;
    }
    if (!m_listening || !m_panel || !m_panel->isVisible())
        return false;
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // A press carried on outside (a cell dragged to its new place) is
        // not a move away; the panel's own mouse handling ends it.
        if (move->buttons() == Qt::NoButton && m_zone
            && !m_zone().contains(move->globalPosition().toPoint()))
            dismiss();
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A click elsewhere closes the panel and goes on to what it hit.
        const auto* press = static_cast<QMouseEvent*>(event);
        if (watched->isWidgetType() && m_zone && !m_zone().contains(press->globalPosition().toPoint()))
            dismiss();
    } else if (m_escape == Escape::ClosesPanel
               && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // Escape closes the panel before any window's own use of it (a
        // dialog's Cancel): the override keeps it from a shortcut, the press
        // is taken here.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || !isInPanelsWindow(watched))
            return false;
        key->accept();
        if (event->type() == QEvent::KeyPress)
            dismiss();
        return true;
    } else if (event->type() == QEvent::Leave && watched == m_panel->window()) {
        // The pointer left the whole window over the panel's side.
        if (m_zone && !m_zone().contains(QCursor::pos()))
            dismiss();
    }
    return false;
}

bool PopupDismissal::isInPanelsWindow(const QObject* watched) const
{
    if (!watched || !watched->isWidgetType())
        return false;
    const QWidget* own = m_panel->window();
    return static_cast<const QWidget*>(watched)->window() == own;
}

void PopupDismissal::focusWindowChanged(QWindow* window)
{
    if (!m_panel || !m_panel->isVisible())
        return;
    const QWidget* own = m_panel->window();
    if (!window || !own || window != own->windowHandle())
        dismiss();
}

void PopupDismissal::dismiss()
{
    listen(false);
    if (m_close)
        m_close();
}
