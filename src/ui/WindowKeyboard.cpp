#include "ui/WindowKeyboard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class WindowKeys : public QObject {
public:
    WindowKeys(QWidget* window, WindowKeyboard::Keys keys) : QObject(window), m_window(window), m_keys(std::move(keys))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show)
            opening();
        else if (event->type() == QEvent::KeyPress)
            return key(static_cast<QKeyEvent*>(event));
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
        // Once it is on the screen: raised and given the keyboard.
        QTimer::singleShot(0, m_window, [window = QPointer<QWidget>(m_window)] {
            if (!window || !window->isVisible())
                return;
            window->raise();
            window->activateWindow();
        });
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
};

} // namespace

void WindowKeyboard::adopt(QWidget* window, Keys keys)
{
    if (window)
        new WindowKeys(window, std::move(keys));
}
