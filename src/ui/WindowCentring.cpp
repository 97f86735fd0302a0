#include "ui/WindowCentring.h"

#include <QScreen>
#include <QWidget>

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

} // namespace

QPoint centredOn(const QRect& over, const QSize& frame, const QRect& area)
{
    return keptInside(
        QPoint(over.left() + (over.width() - frame.width()) / 2, over.top() + (over.height() - frame.height()) / 2),
        frame, area);
}

QPoint centredBelow(const QRect& over, int top, const QSize& frame, const QRect& area)
{
    return keptInside(QPoint(over.left() + (over.width() - frame.width()) / 2, top), frame, area);
}

void placeBelow(QWidget* window, const QWidget* below)
{
    if (!window || !below)
        return;
    const QWidget* main = below->window();
    const int top = below->mapToGlobal(QPoint(0, below->height())).y();
    window->move(centredBelow(main->frameGeometry(), top, window->frameGeometry().size(), screenArea(main)));
}

void centreOn(QWidget* window, const QWidget* over)
{
    if (!window || !over)
        return;
    const QWidget* main = over->window();
    window->move(centredOn(main->frameGeometry(), window->frameGeometry().size(), screenArea(main)));
}

} // namespace WindowCentring
