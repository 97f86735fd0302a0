#include "ui/WindowCentring.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace WindowCentring {

QPoint centredOn(const QRect& over, const QSize& frame, const QRect& area)
{
    QPoint corner(over.left() + (over.width() - frame.width()) / 2, over.top() + (over.height() - frame.height()) / 2);
    if (area.isEmpty())
        return corner;
    corner.setX(std::max(area.left(), std::min(corner.x(), area.left() + area.width() - frame.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.top() + area.height() - frame.height())));
    return corner;
}

void centreOn(QWidget* window, const QWidget* over)
{
    if (!window || !over)
        return;
    const QWidget* main = over->window();
    const QScreen* screen = main->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    window->move(centredOn(main->frameGeometry(), window->frameGeometry().size(), area));
}

} // namespace WindowCentring
