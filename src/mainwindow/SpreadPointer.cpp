#include "mainwindow/SpreadPointer.h"

#include "app/Screens.h"
#include "editor/ccZeel.h"
#include "mainwindow/WindowMain.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"

namespace {

// The origins of the window's content, the panel and the canvas; null when
// the window has no editor or the editor no spread.
struct Origins {
    QPoint window, panel, canvas;
    double spreadLeft = 0, spreadTop = 0;
};

std::optional<Origins> originsOf(const WindowMain* window)
{
    if (!window)
        return std::nullopt;
    const ccZeel* editor = window->CCZeel1();
    if (!editor || !editor->currentSpread)
        return std::nullopt;
    const QWidget* content = window->centralWidget();
    Origins o;
    o.window = content ? content->mapToGlobal(QPoint(0, 0)) : window->mapToGlobal(QPoint(0, 0));
    o.panel = editor->pos();
    o.canvas = editor->CanvasPreview()->pos();
    o.spreadLeft = editor->currentSpread->spreadRTLeft;
    o.spreadTop = editor->currentSpread->spreadRTTop;
    return o;
}

} // namespace

int Globals::spreadMouseX(const WindowMain* window, const QPoint& globalPointer)
{
    const auto o = originsOf(window);
    if (!o)
        return -1;
    return spreadMouseCoordinate(globalPointer.x(), o->window.x(), o->panel.x(), o->canvas.x(), o->spreadLeft,
                                 ModuleImage::Retina);
}

int Globals::spreadMouseY(const WindowMain* window, const QPoint& globalPointer)
{
    const auto o = originsOf(window);
    if (!o)
        return -1;
    return spreadMouseCoordinate(globalPointer.y(), o->window.y(), o->panel.y(), o->canvas.y(), o->spreadTop,
                                 ModuleImage::Retina);
}
