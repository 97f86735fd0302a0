#include "ui/ControlAnchors.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

ControlAnchors::ControlAnchors(QWidget* container, int debounceMs)
    : QObject(container)
    , m_container(container)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        if (m_reporting)
            emit Resized();
    });
    m_lastSize = container->size();
    watch(container);
}

void ControlAnchors::watch(QWidget* parent)
{
    parent->installEventFilter(this);
}

ControlAnchors::Distances ControlAnchors::measure(QWidget* child, unsigned edges, QSize parentSize)
{
    const QRect g = child->geometry();
    Distances d;
    d.child = child;
    d.edges = edges;
    d.left = g.x();
    d.top = g.y();
    d.width = g.width();
    d.height = g.height();
    d.right = parentSize.width() - (g.x() + g.width());
    d.bottom = parentSize.height() - (g.y() + g.height());
    return d;
}

void ControlAnchors::lock(QWidget* child, unsigned edges, QSize designParentSize)
{
    m_locks.insert(child, measure(child, edges, designParentSize));
}

void ControlAnchors::retake(QWidget* child)
{
    auto it = m_locks.find(child);
    if (it == m_locks.end() || !child->parentWidget())
        return;
    *it = measure(child, it->edges, child->parentWidget()->size());
}

unsigned ControlAnchors::edgesOf(const QWidget* child) const
{
    return m_locks.value(child).edges;
}

QRect ControlAnchors::place(const Distances& d, QSize parentSize)
{
    int x = d.left, w = d.width;
    if ((d.edges & Lock::Left) && (d.edges & Lock::Right))
        w = parentSize.width() - d.left - d.right;
    else if (d.edges & Lock::Right)
        x = parentSize.width() - d.right - d.width;
    int y = d.top, h = d.height;
    if ((d.edges & Lock::Top) && (d.edges & Lock::Bottom))
        h = parentSize.height() - d.top - d.bottom;
    else if (d.edges & Lock::Bottom)
        y = parentSize.height() - d.bottom - d.height;
    return QRect(x, y, std::max(0, w), std::max(0, h));
}

void ControlAnchors::apply(QWidget* parent)
{
    const QSize size = parent->size();
    for (auto it = m_locks.begin(); it != m_locks.end(); ++it) {
        QWidget* child = it->child;
        if (!child || child->parentWidget() != parent)
            continue;
        child->setGeometry(place(*it, size));
    }
}

bool ControlAnchors::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        auto* widget = static_cast<QWidget*>(watched);
        // The distances belong to the design frame, so applying them at any
        // size is right, also for a resize delivered late (hidden widgets).
        apply(widget);
        if (widget == m_container && widget->size() != m_lastSize) {
            m_lastSize = widget->size();
            if (m_reporting) {
                emit Resizing();
                m_debounce.start();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
