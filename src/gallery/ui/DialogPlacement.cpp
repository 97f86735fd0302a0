#include "gallery/ui/DialogPlacement.h"

#include "app/Screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace DialogPlacement {

QPoint centred(const QRect& galleryWindow, const QSize& dialog, const QList<QRect>& screens,
               const QList<QRect>& availableAreas)
{
    if (availableAreas.isEmpty())
        return QPoint(0, 0);
    int index = Globals::ScreenIndex(galleryWindow, false, screens);
    if (index < 0 || index >= availableAreas.size())
        index = 0;
    const QRect area = availableAreas[index];
    const int top = static_cast<int>((area.height() - dialog.height()) / 2.0);
    const int left = static_cast<int>((area.width() - dialog.width()) / 2.0);
    return QPoint(area.left() + left, area.top() + top);
}

QPoint centredOnScreens(const QRect& galleryWindow, const QSize& dialog)
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return centred(galleryWindow, dialog, Globals::screenRects(), areas);
}

} // namespace DialogPlacement
