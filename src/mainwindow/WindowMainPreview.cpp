// The editor's preview command opens a sharpening preview of its spread.
#include "mainwindow/WindowMain.h"
#include "output/preview/WindowPreview.h"

PreviewWindow* WindowMain::newPreviewWindow(ccZeel& editor)
{
    // Held by the main window, so that it goes with it.
    return new WindowPreview(PreviewSubject::ofEditor(&editor), this);
}
