#include "ui/StepAside.h"

#include <QPoint>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kPlace = "folvaneStepAsidePlace";
}

namespace StepAside {

void hide(QWidget* window)
{
    if (!window)
        return;
    // The frame's corner: what move() takes back.
    window->setProperty(kPlace, window->pos());
    window->hide();
}

void showAgain(QWidget* window)
{
    if (!window)
        return;
    const QVariant place = window->property(kPlace);
    window->setProperty(kPlace, QVariant());
    // Placed before it is shown: a dialog shown without an explicit place
    // centres itself on its parent again, and the window system may put a
    // window it maps anew elsewhere.
    if (place.isValid())
        window->move(place.toPoint());
    window->show();
    window->raise();
    window->activateWindow();
}

bool isAside(const QWidget* window)
{
    return window && window->property(kPlace).isValid();
}

} // namespace StepAside
