#include "ui/WindowKeyboard.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The window lies above `modal` (the modal window opened it, or it is
// modal itself): the modal window does not keep it from the keyboard.
bool above(const QWindow* window, const QWindow* modal)
{
    for (const QWindow* w = window; w; w = w->transientParent())
        if (w == modal)
            return true;
    return false;
}

// The modal window on top, when `window` lies below it: the keyboard is the
// modal window's, and `window` does not take it.
QWidget* modalAbove(const QWidget* window)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == window || !modal->isVisible())
        return nullptr;
    const QWindow* own = window->windowHandle();
    const QWindow* modalWindow = modal->windowHandle();
    if (!own || !modalWindow || above(own, modalWindow))
        return nullptr;
    // A window-modal box keeps only the windows it was opened over.
    if (modal->windowModality() == Qt::WindowModal && !above(modalWindow, own))
        return nullptr;
    return modal;
}

void takeTheKeyboard(QWidget* window)
{
    window->raise();
    window->activateWindow();
}

class WindowKeys : public QObject {
public:
    WindowKeys(QWidget* window, WindowKeyboard::Keys keys) : QObject(window), m_window(window), m_keys(std::move(keys))
    {
        window->installEventFilter(this);
        // A window the modal window keeps from the keyboard (it opened the
        // box, or a late activation of the window manager's reached it)
        // hands the keyboard back to that window: keys typed there would
        // reach nothing.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
            if (!focused || !m_window->isVisible() || focused != m_window->windowHandle())
                return;
            if (QWidget* modal = modalAbove(m_window))
                QTimer::singleShot(0, modal, [modal = QPointer<QWidget>(modal)] {
                    if (modal && modal->isVisible() && QApplication::activeModalWidget() == modal)
                        takeTheKeyboard(modal);
                });
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Show)
                opening();
            else if (event->type() == QEvent::KeyPress)
                return key(static_cast<QKeyEvent*>(event));
        } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose) {
            exposed();
        }
        return false;
    }

private:
    void opening()
    {
        // Above the window it was opened from, before the window system
        // maps it. A window with a parent has it already.
        QWindow* own = m_window->windowHandle();
        if (own && !m_window->parentWidget() && !own->transientParent()) {
            QWindow* from = QGuiApplication::focusWindow();
            if (!from && QApplication::activeWindow())
                from = QApplication::activeWindow()->windowHandle();
            if (from && from != own && from->type() != Qt::Popup && from->type() != Qt::ToolTip)
                own->setTransientParent(from);
        }
        // (A window given another parent since gets a new handle.)
        if (own && own != m_watchedHandle) {
            m_watchedHandle = own;
            own->installEventFilter(this);
        }
        m_waitingForTheKeyboard = true;
        // Once it is on the screen: raised and given the keyboard.
        QTimer::singleShot(0, m_window, [this, window = QPointer<QWidget>(m_window)] {
            if (!window || !window->isVisible())
                return;
            // A box opened meanwhile over this window keeps the keyboard.
            if (modalAbove(window))
                return;
            takeTheKeyboard(window);
        });
    }

    // On the screen: a window that has not had the keyboard since it opened
    // asks for it again now that the window system shows it (a request made
    // before may have been lost to a window that went or came meanwhile).
    void exposed()
    {
        QWindow* own = m_window->windowHandle();
        if (!m_waitingForTheKeyboard || !own || !own->isExposed() || !m_window->isVisible())
            return;
        m_waitingForTheKeyboard = false;
        if (QGuiApplication::focusWindow() == own || modalAbove(m_window))
            return;
        takeTheKeyboard(m_window);
    }

    bool key(QKeyEvent* event)
    {
        const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
        const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const std::function<void()>& action = escape ? m_keys.escape : enter ? m_keys.enter : m_none;
        if (!action)
            return false;
        event->accept();
        // The action may close the window and end it: nothing of this
        // object is touched after.
        const std::function<void()> run = action;
        run();
        return true;
    }

    QWidget* m_window;
    WindowKeyboard::Keys m_keys;
    const std::function<void()> m_none;
    QPointer<QWindow> m_watchedHandle;
    bool m_waitingForTheKeyboard = false;
};

} // namespace

void WindowKeyboard::adopt(QWidget* window, Keys keys)
{
    if (window)
        new WindowKeys(window, std::move(keys));
}
