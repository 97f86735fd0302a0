#include "ui/WindowCentring.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowCentring {

namespace {

QPoint keptInside(QPoint corner, const QSize& frame, const QRect& area)
{
    if (area.isEmpty())
        return corner;
    corner.setX(std::max(area.left(), std::min(corner.x(), area.left() + area.width() - frame.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.top() + area.height() - frame.height())));
    return corner;
}

QRect screenArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window manager's frame around the top-level `window`: null while it
// is not known (never shown yet, or no manager draws frames).
QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && handle->handle() ? handle->frameMargins() : QMargins();
}

const QString kFrameWatchName = QStringLiteral("WindowCentringFrameWatch");

// Watches a window placed with a frame that was only a guess until the
// manager has framed it: then, when the real frame differs, the window is
// placed again once and the watch goes, so it never chases its own moves.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, const QWidget* below, const QMargins& guessed)
        : QObject(window)
        , m_window(window)
        , m_below(below)
        , m_guessed(guessed)
    {
        setObjectName(kFrameWatchName);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Hide:
            deleteLater();
            break;
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate: {
            const QMargins frame = frameOf(m_window);
            if (frame.isNull())
                break;
            m_window->removeEventFilter(this);
            if (frame != m_guessed) {
                // Not from inside the window's own event: placed once its
                // event is over.
                QPointer<QWidget> window = m_window;
                QPointer<const QWidget> below = m_below;
                QMetaObject::invokeMethod(
                    m_window,
                    [window, below] {
                        if (window && below && window->isVisible())
                            placeBelow(window, below);
                    },
                    Qt::QueuedConnection);
            }
            deleteLater();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_window;
    QPointer<const QWidget> m_below;
    QMargins m_guessed;
};

} // namespace

QPoint centredOn(const QRect& over, const QSize& frame, const QRect& area)
{
    return keptInside(
        QPoint(over.left() + (over.width() - frame.width()) / 2, over.top() + (over.height() - frame.height()) / 2),
        frame, area);
}

QPoint centredBelow(const QRect& over, int top, const QSize& client, const QMargins& frame, const QRect& area)
{
    const QSize framed = client.grownBy(frame);
    const QPoint corner = keptInside(QPoint(over.left() + (over.width() - framed.width()) / 2, top), framed, area);
    return corner + QPoint(frame.left(), frame.top());
}

void placeBelow(QWidget* window, const QWidget* below)
{
    if (!window || !below)
        return;
    const QWidget* main = below->window();
    QMargins frame = frameOf(window);
    const bool framed = !frame.isNull();
    // Not framed yet: the same manager framed the main window, most likely
    // alike.
    if (!framed)
        frame = frameOf(main);
    const int top = below->mapToGlobal(QPoint(0, below->height())).y();
    const QPoint client = centredBelow(main->frameGeometry(), top, window->size(), frame, screenArea(main));
    // The client area's place, whatever the window knows of its frame.
    window->setGeometry(QRect(client, window->size()));
    delete window->findChild<QObject*>(kFrameWatchName, Qt::FindDirectChildrenOnly);
    if (!framed)
        new FrameWatch(window, below, frame);
}

void centreOn(QWidget* window, const QWidget* over)
{
    if (!window || !over)
        return;
    const QWidget* main = over->window();
    window->move(centredOn(main->frameGeometry(), window->frameGeometry().size(), screenArea(main)));
}

} // namespace WindowCentring
