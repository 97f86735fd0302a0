// Laying the panel out: the splitter above the image strip (AdjustGui), the
// rows re-centred on every size change, and the tools panel's scroll bar.
// The edge locks of the controls do the rest (ui/ControlAnchors).
#include "app/Answers.h"
#include "app/GuiGiveWay.h"
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"

#include "ui/ControlAnchors.h"

#include <QPointer>
#include <cmath>
#include <utility>

namespace {

// x computed in floating point, then cut toward zero.
int cut(double x)
{
    return static_cast<int>(std::trunc(x));
}

} // namespace

void ccZeel::placeControl(QWidget* control, const QRect& geometry)
{
    control->setGeometry(geometry);
    m_anchors->retake(control);
}

void ccZeel::AdjustGui(qint64 offset)
{
    if (offset == 0)
        return;
    // Children of a panel resized while hidden may not have followed yet.
    m_anchors->apply(this);

    EditorCanvas* splitter = CanvasToolBarResize();
    ImageBrowser* strip = ImageBrowser1();
    const int H = height();
    const int h = splitter->height();
    const int lowest = H - 80 - h;
    const int highest = H - 350 - h;
    const int T = splitter->y();
    if (T - offset > lowest)
        offset = T - lowest;
    if (T - offset < highest)
        offset = T - highest;
    const int off = static_cast<int>(offset);

    placeControl(splitter, QRect(splitter->x(), T - off, splitter->width(), h));
    const int stripTop = splitter->y();
    placeControl(strip, QRect(strip->x(), stripTop, strip->width(), H - stripTop));
    m_anchors->apply(strip);

    ZSButtonIcon* drop = ZSButtonIconDrop();
    const int dropTop = cut(strip->y() + (strip->height() - drop->height()) / 2.0);
    // Counted from the panel's left edge, not the strip's.
    const int dropLeft = cut((strip->width() - drop->width()) / 2.0);
    placeControl(drop, QRect(dropLeft - strip->x(), dropTop - strip->y(), drop->width(), drop->height()));

    ZSScrollBar* stripBar = ZSScrollBar1();
    placeControl(stripBar, QRect(stripBar->x(), strip->y(), stripBar->width(), strip->height()));
    stripBar->repaint();
    splitter->update();
    strip->drawBuffer();
    strip->repaint();

    ZSButtonPicture* zeel = WQButtonZeel();
    placeControl(zeel, zeel->geometry().translated(0, -off));
    for (QWidget* b : {static_cast<QWidget*>(WQButtonConfigureZeel()), static_cast<QWidget*>(WQButtonShuffle()),
                       static_cast<QWidget*>(WQButtonBack())})
        placeControl(b, QRect(b->x(), zeel->y(), b->width(), b->height()));

    WQGridListbox* designs = WQGridListboxDesigns();
    placeControl(designs, QRect(designs->x(), designs->y(), designs->width(), designs->height() - off));
    for (QWidget* c : {static_cast<QWidget*>(RectangleTools()), static_cast<QWidget*>(CCFeedback1()),
                       static_cast<QWidget*>(ZSScrollBar2()), static_cast<QWidget*>(ZSScrollBar3())})
        placeControl(c, QRect(c->x(), c->y(), c->width(), designs->height()));

    EditorCanvas* canvas = CanvasPreview();
    placeControl(canvas, QRect(canvas->x(), canvas->y(), canvas->width(), canvas->height() - off));

    ZSProgressBar* progress = ZSProgressBar1();
    placeControl(progress, QRect(progress->x(), canvas->y() + canvas->height(), progress->width(), progress->height()));
    QLabel* status = LabelStatus();
    placeControl(status, QRect(progress->x(), progress->y() - status->height(), status->width(), status->height()));
}

void ccZeel::adjustRectangleTools()
{
    WQRectangle* tools = RectangleTools();
    WQGridListbox* designs = WQGridListboxDesigns();
    ZSScrollBar* bar = ZSScrollBar2();
    if (!tools->isHidden() && designs->height() < 385) {
        placeControl(tools, QRect(tools->x(), designs->y(), tools->width(), designs->height()));
        bar->setMaximum(400 - tools->height());
        bar->setValue(0);
        bar->setVisible(true);
    } else {
        bar->setVisible(false);
    }
}

void ccZeel::recentreRows()
{
    m_anchors->apply(this);
    EditorCanvas* canvas = CanvasPreview();
    EditorCanvas* spreadTools = CanvasSpreadTools();
    placeControl(spreadTools, QRect(cut(canvas->x() + canvas->width() / 2.0 - spreadTools->width() / 2.0),
                                    spreadTools->y(), spreadTools->width(), spreadTools->height()));
    for (ZSButtonIcon* b : {WQButtonIconNext(), WQButtonIconPrevious()}) {
        placeControl(b, QRect(b->x(), cut(canvas->y() + canvas->height() / 2.0 - b->height() / 2.0), b->width(),
                              b->height()));
        b->repaint();
    }
    ImageBrowser* strip = ImageBrowser1();
    ZSButtonIcon* drop = ZSButtonIconDrop();
    placeControl(drop, QRect(cut((strip->width() - drop->width()) / 2.0) - strip->x(), drop->y(), drop->width(),
                             drop->height()));
    strip->drawBuffer();
    strip->repaint();
}

void ccZeel::Event_Resizing()
{
    recentreRows();
    DrawPreview(true, -1);
    adjustRectangleTools();
    // A larger canvas may show the photos larger than they were decoded.
    reloadShownSpreadPictures();
}

void ccZeel::Event_Resized()
{
    if (parentWindow && parentWindow->zeelATronEntireProcessList())
        return;
    // Resized while a long drawing or layout lets the window answer: laid
    // out and drawn at the new size once that work has ended.
    if (GuiGiveWay::answering()) {
        if (!std::exchange(m_resizeAfterGivingWay, true))
            GuiGiveWay::whenDone([editor = QPointer<ccZeel>(this)] {
                if (editor)
                    editor->Event_Resized();
            });
        return;
    }
    m_resizeAfterGivingWay = false;
    recentreRows();
    if (parentWindow)
        parentWindow->refreshHeaderButtons();
    // The spread drawn again at the new size takes seconds for a group of
    // a hundred thousand photos: a quit meanwhile ends it, and the drawing
    // comes again only once that quit is refused.
    const bool whole = GuiGiveWay::run({}, [this] {
        DrawPreview(true, -1);
        // The drawing is whole here: the window may answer before the plan
        // of the pictures, which is as long for thousands of photos.
        GuiGiveWay::betweenSteps();
        adjustRectangleTools();
        // A larger canvas may show the photos larger than they were decoded.
        reloadShownSpreadPictures();
    });
    if (!whole)
        Answers::unlessAQuitDecides([editor = QPointer<ccZeel>(this)] {
            if (editor)
                editor->Event_Resized();
        });
}
