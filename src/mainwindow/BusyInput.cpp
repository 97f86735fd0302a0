#include "mainwindow/BusyInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QMouseEvent>

namespace {
// The events that would act on a window: presses of every kind, keys,
// shortcuts and drags. Releases and moves pass, so a press that came before
// the wait ends where it began.
bool actsOnAWindow(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}
} // namespace

BusyInput::BusyInput(const QKeySequence& quitKeys, std::function<void()> quit, QWidget* heldWindow)
    : m_quitKeys(quitKeys)
    , m_quit(std::move(quit))
    , m_heldWindow(heldWindow)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool BusyInput::aimsAtLetThrough(QObject* watched, QEvent* event) const
{
    QWidget* panel = m_letThrough;
    if (!panel || !panel->isVisible())
        return false;
    const auto inside = [panel](QWidget* widget) { return widget && (widget == panel || panel->isAncestorOf(widget)); };
    if (auto* widget = qobject_cast<QWidget*>(watched))
        return inside(widget);
    // The window's own delivery comes first: a press goes to the widget
    // under it, a key to the widget with the focus.
    if (qobject_cast<QWindow*>(watched)) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return inside(QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
        if (event->type() == QEvent::KeyPress)
            return inside(QApplication::focusWidget());
    }
    return false;
}

BusyInput::~BusyInput()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool BusyInput::eventFilter(QObject* watched, QEvent* event)
{
    // The held window stays until the wait ends: its command is still at
    // work (its close from the desktop would take the command's form away).
    if (event->type() == QEvent::Close && m_heldWindow && watched == m_heldWindow) {
        event->ignore();
        return true;
    }
    // A question asked meanwhile (the close's save question) takes the
    // user's answer: while it shows, it keeps every other window from the
    // input itself.
    QWidget* modal = QApplication::activeModalWidget();
    const bool questionOnShow = modal && modal != m_heldWindow;
    if (!actsOnAWindow(event->type()) || questionOnShow || QApplication::activePopupWidget())
        return QObject::eventFilter(watched, event);
    // Every key press is first offered as a shortcut override, whether or
    // not a shortcut then takes it: the quit keys are seen there.
    if (event->type() == QEvent::ShortcutOverride && !m_quitKeys.isEmpty() && m_quit && !m_quitAsked) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (QKeySequence(key->keyCombination()) == QKeySequence(m_quitKeys[0])) {
            m_quitAsked = true;
            // From the event loop: the quit closes windows, which is no
            // work for the middle of an event's delivery. It is asked even
            // when the wait ends before it runs. A quit refused (Cancel at
            // its question) leaves the keys to quit again.
            QTimer::singleShot(0, QCoreApplication::instance(), [self = QPointer<BusyInput>(this), quit = m_quit] {
                quit();
                if (self)
                    self->m_quitAsked = false;
            });
        }
    }
    // The part that may stop the wait gets its clicks and keys (its own
    // shortcuts none: the quit keys were seen above).
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::Shortcut
        && aimsAtLetThrough(watched, event))
        return QObject::eventFilter(watched, event);
    // A drag is refused: the program it comes from is told the drop was
    // not taken (it keeps its files, and the photographer sees the drag
    // go back), never that a drop no window saw was done.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
        if (m_leavesDrags)
            return QObject::eventFilter(watched, event);
        event->ignore();
        return true;
    }
    // Taken: the override so that no shortcut runs, the rest so that no
    // window sees it.
    event->accept();
    return true;
}
