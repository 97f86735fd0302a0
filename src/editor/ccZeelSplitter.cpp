// The splitter above the image strip, the right panel's scroll bars and tabs.
#include "editor/ccZeel.h"

#include "widgets/PictureResources.h"

#include <QPainter>
#include <cmath>

void ccZeel::CanvasToolBarResize_MouseEnter(EditorCanvas* c)
{
    c->setCursor(Qt::SplitVCursor);
}

void ccZeel::CanvasToolBarResize_MouseExit(EditorCanvas* c)
{
    c->setCursor(Qt::ArrowCursor);
}

void ccZeel::CanvasToolBarResize_MouseMove(EditorCanvas*, int, int)
{
}

bool ccZeel::CanvasToolBarResize_MouseDown(EditorCanvas*, int, int y)
{
    relativeY = y;
    return true;
}

void ccZeel::CanvasToolBarResize_MouseDrag(EditorCanvas* c, int, int y)
{
    const qint64 d = relativeY - y;
    const int H = height();
    const int h = c->height();
    const int t = c->y();
    if (t <= H - 350 - h && d > 0)
        return; // the strip is at its largest and the pull is upward
    if (t >= H - h - 80 && d < 0)
        return; // the strip is at its smallest and the pull is downward
    if (d != 0)
        AdjustGui(d);
}

void ccZeel::CanvasToolBarResize_MouseUp(EditorCanvas*, int, int)
{
    lastY = 0;
    DrawPreview(true, -1);
    CanvasPreview()->update();
}

void ccZeel::CanvasToolBarResize_Paint(EditorCanvas* c, QPainter& g)
{
    if (!m_splitterPictureTried) {
        m_splitterPictureTried = true;
        m_splitterPicture = PictureResources::picture(QStringLiteral("imagenavseparator"));
    }
    if (m_splitterPicture.isNull())
        return;
    const QSizeF size = m_splitterPicture.deviceIndependentSize();
    const int x = static_cast<int>(std::trunc((c->width() - size.width()) / 2.0));
    const int y = static_cast<int>(std::trunc((c->height() - size.height()) / 2.0));
    g.drawImage(QPoint(x, y), m_splitterPicture);
}

void ccZeel::ZSScrollBar2_ValueChanged(ZSScrollBar*, qint64 value)
{
    WQRectangle* tools = RectangleTools();
    const int top = CanvasPreview()->y() - static_cast<int>(value);
    placeControl(tools, QRect(tools->x(), top, tools->width(), WQButtonZeel()->y() - 18 - top));
}

void ccZeel::ZSScrollBar3_ValueChanged(ZSScrollBar* bar, qint64)
{
    WQGridListboxDesigns()->setScrollPosition(static_cast<int>(bar->Value() / 20));
}

void ccZeel::ShowHideGridListBoxDesigns()
{
    // The main window calls it on every switch to the editor; the grid's
    // visibility belongs to the right panel's face alone.
}

void ccZeel::setRightPanelState(const QString& view)
{
    if (loadingProject)
        return;
    WQGridListbox* designs = WQGridListboxDesigns();
    WQRectangle* tools = RectangleTools();
    CCFeedback* feedback = CCFeedback1();
    ZSScrollBar* toolsBar = ZSScrollBar2();
    ZSScrollBar* designsBar = ZSScrollBar3();
    auto setTabs = [this](const char* layouts, const char* toolsState, const char* feedbackState) {
        ZSButtonIconLayout()->setState(QString::fromLatin1(layouts));
        ZSButtonIconTools()->setState(QString::fromLatin1(toolsState));
        ZSButtonIconFeedback()->setState(QString::fromLatin1(feedbackState));
    };
    if (view.compare(QLatin1String("layouts"), Qt::CaseInsensitive) == 0) {
        setTabs("down", "up", "up");
        designs->setVisible(true);
        tools->setVisible(false);
        feedback->setVisible(false);
        toolsBar->setVisible(false);
        designsBar->setVisible(true);
    } else if (view.compare(QLatin1String("tools"), Qt::CaseInsensitive) == 0) {
        designsBar->setVisible(false);
        placeControl(tools, QRect(designs->x(), designs->y(), tools->width(), designs->height()));
        placeControl(toolsBar, QRect(tools->x() + tools->width() - toolsBar->width(), tools->y(), toolsBar->width(),
                                     toolsBar->height()));
        setTabs("up", "down", "up");
        designs->setVisible(false);
        tools->setVisible(true);
        feedback->setVisible(false);
        adjustRectangleTools();
    } else if (view.compare(QLatin1String("feedback"), Qt::CaseInsensitive) == 0) {
        designsBar->setVisible(false);
        placeControl(feedback, QRect(designs->x(), designs->y(), designs->width() + designsBar->width(),
                                     designs->height()));
        feedback->ccs = this;
        feedback->loadComments(false);
        setTabs("up", "up", "down");
        designs->setVisible(false);
        tools->setVisible(false);
        toolsBar->setVisible(false);
        feedback->setVisible(true);
    }
}
