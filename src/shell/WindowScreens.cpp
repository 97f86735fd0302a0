#include "shell/WindowScreens.h"

#include "app/Screens.h"

int Globals::ScreenIndex(const QWidget* window)
{
    if (!window)
        return -1;
    // A plain top-level window counts as a document window; dialogs, tool
    // windows and pop-ups do not.
    const bool documentWindow = window->windowType() == Qt::Window;
    return ScreenIndex(window->geometry(), documentWindow, screenRects());
}
