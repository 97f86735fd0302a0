#include "ui/WorkWindow.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

WorkWindow* WorkWindow::adopt(QWidget* window, std::function<void()> stop)
{
    if (!window)
        return nullptr;
    if (WorkWindow* existing = of(window))
        return existing;
    return new WorkWindow(window, std::move(stop));
}

WorkWindow* WorkWindow::of(const QWidget* window)
{
    return window ? window->findChild<WorkWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

WorkWindow::WorkWindow(QWidget* window, std::function<void()> stop)
    : QObject(window), m_window(window), m_stop(std::move(stop))
{
    window->installEventFilter(this);
}

void WorkWindow::started()
{
    m_working = true;
    m_stopAsked = false;
    m_closeAsked = false;
}

void WorkWindow::askToStop()
{
    if (!m_working || m_stopAsked)
        return;
    m_stopAsked = true;
    emit stopRequested();
    // The stop may end the work at once (and the owner then calls ended()).
    if (m_stop)
        m_stop();
}

void WorkWindow::cancel()
{
    askToStop();
}

void WorkWindow::escape()
{
    if (m_working)
        cancel();
    else
        closeWindow();
}

void WorkWindow::ended(bool closeNow)
{
    const bool close = closeNow || m_closeAsked;
    m_working = false;
    m_stopAsked = false;
    m_closeAsked = false;
    if (close)
        closeWindow();
}

void WorkWindow::closeWindow()
{
    // From the event loop when the work ends inside a close (a stop that
    // ends it at once): the close under way has been refused by then.
    if (m_window->isVisible())
        m_window->close();
}

bool WorkWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::Close || !m_working)
        return false;
    // The work is stopped first; the window closes once it has ended.
    event->ignore();
    m_closeAsked = true;
    const QPointer<WorkWindow> self(this);
    askToStop();
    // A stop that ended the work at once was told before the close had
    // been refused: the close is carried out from the event loop.
    if (self && !m_working && m_window->isVisible())
        QTimer::singleShot(0, m_window, [window = QPointer<QWidget>(m_window)] {
            if (window && window->isVisible())
                window->close();
        });
    return true;
}
