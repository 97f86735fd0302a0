#include "ui/WindowKeyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>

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

std::atomic<int> seenMs{WindowKeyboard::kSeenMs};

// The keys that answer a box.
bool answersABox(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

class WindowKeys;

// A box sees the keys of its controls before they do: those that would
// answer it are dropped until it has been seen, and a key held down always.
class EarlyAnswerKeys : public QObject {
public:
    explicit EarlyAnswerKeys(WindowKeys* keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowKeys* m_keys;
};

class WindowKeys : public QObject {
public:
    WindowKeys(QWidget* window, WindowKeyboard::Keys keys, bool box)
        : QObject(window), m_window(window), m_keys(std::move(keys))
    {
        setObjectName(QStringLiteral("WindowKeyboard"));
        window->installEventFilter(this);
        if (box)
            new EarlyAnswerKeys(this);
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

    // On the screen long enough to have been seen.
    bool seen() const { return m_shown.isValid() && m_shown.elapsed() >= seenMs.load(); }

    QWidget* window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window->windowHandle() && event->type() == QEvent::Expose && !m_shown.isValid()
            && m_window->windowHandle()->isExposed())
            m_shown.start();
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
    QElapsedTimer m_shown;
    const std::function<void()> m_none;
    QPointer<QWindow> m_watchedHandle;
    bool m_waitingForTheKeyboard = false;
};

EarlyAnswerKeys::EarlyAnswerKeys(WindowKeys* keys) : QObject(keys), m_keys(keys)
{
    qApp->installEventFilter(this);
}

bool EarlyAnswerKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
        || static_cast<QWidget*>(watched)->window() != m_keys->window())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return answersABox(key) && (key->isAutoRepeat() || !m_keys->seen());
}

} // namespace

void WindowKeyboard::adopt(QWidget* window, Keys keys)
{
    if (window)
        new WindowKeys(window, std::move(keys), false);
}

void WindowKeyboard::adoptBox(QWidget* box, Keys keys)
{
    if (box)
        new WindowKeys(box, std::move(keys), true);
}

void WindowKeyboard::setSeenMs(int ms)
{
    seenMs = ms < 0 ? kSeenMs : ms;
}

bool WindowKeyboard::takesAnswerKeys(const QWidget* box)
{
    const auto* keys = box ? box->findChild<WindowKeys*>(QStringLiteral("WindowKeyboard"), Qt::FindDirectChildrenOnly)
                           : nullptr;
    return keys && keys->seen();
}
