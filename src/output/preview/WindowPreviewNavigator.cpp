// The navigator of the sharpening preview's 100 % view: the unsharpened
// rendering in miniature with an outline round the part the comparison
// canvas shows; dragging in it pans the view.
#include "output/preview/PreviewCanvas.h"
#include "output/preview/PreviewGeometry.h"
#include "output/preview/WindowPreview.h"

#include <QPainter>

namespace {
const QColor kBrand(0, 148, 174);
} // namespace

void WindowPreview::CanvasMiniPreview_Paint(QPainter& g)
{
    if (SpreadPictureOriginal.isNull())
        return;
    const QSize navigator = m_canvasMini->size();
    const PreviewGeometry::Overview view = PreviewGeometry::overview(SpreadPictureOriginal.size(), navigator);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(view.left, view.top, view.width, view.height), SpreadPictureOriginal);
    const QRect outline = PreviewGeometry::outline(view, QSizeF(albumSize()), m_canvasPreview->size(), viewAt100X,
                                                   viewAt100Y);
    if (outline.isEmpty())
        return;
    g.setPen(QPen(kBrand, 0));
    g.setBrush(Qt::NoBrush);
    // A rectangle of w x h points covers the columns x to x + w - 1.
    g.drawRect(outline.adjusted(0, 0, -1, -1));
}

bool WindowPreview::CanvasMiniPreview_MouseDown(int x, int y)
{
    m_canvasMini->setCursor(Qt::ClosedHandCursor);
    lastX = x;
    lastY = y;
    return true;
}

void WindowPreview::CanvasMiniPreview_MouseDrag(int x, int y)
{
    m_canvasMini->setCursor(Qt::ClosedHandCursor);
    if (SpreadPictureOriginal.isNull())
        return;
    const PreviewGeometry::Overview view
        = PreviewGeometry::overview(SpreadPictureOriginal.size(), m_canvasMini->size());
    const QSize album = albumSize();
    viewAt100X = PreviewGeometry::panOnNavigator(viewAt100X, album.width(), view.width, canvasWidth(), lastX, x);
    viewAt100Y = PreviewGeometry::panOnNavigator(viewAt100Y, album.height(), view.height, canvasHeight(), lastY, y);
    lastX = x;
    lastY = y;
    m_canvasPreview->repaint();
    m_canvasMini->update();
    followView();
}

void WindowPreview::CanvasMiniPreview_MouseUp(int, int)
{
    m_canvasMini->setCursor(Qt::ArrowCursor);
    dividerSplitterGrab = false;
}

void WindowPreview::CanvasMiniPreview_MouseMove(int, int)
{
    m_canvasMini->setCursor(Qt::OpenHandCursor);
}
