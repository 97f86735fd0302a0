// The comparison canvas of the sharpening preview: the unsharpened rendering
// left of the divider and the sharpened one right of it, fitted or at one
// output pixel per point; dragging moves the divider or pans the 100 % view.
#include "output/preview/PreviewCanvas.h"
#include "output/preview/PreviewGeometry.h"
#include "output/preview/WindowPreview.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSRadioBox.h"
#include "widgets/controls/VQCheckBox.h"

#include <QPainter>
#include <cmath>

namespace {
const QColor kBrand(0, 148, 174);

int rounded(double value)
{
    return int(std::lround(value));
}
} // namespace

void WindowPreview::CanvasPreview_Paint(QPainter& g)
{
    if (SpreadPictureOriginal.isNull())
        return;
    const int cw = canvasWidth();
    const int ch = canvasHeight();
    if (dividerSplitter == -1)
        dividerSplitter = cw / 2;
    const bool full = at100();
    const QRect r = PreviewGeometry::pictureRect(full, QSize(cw, ch), SpreadPictureOriginal.size());
    const int X = r.x(), Y = r.y(), W = r.width(), H = r.height();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(QStringLiteral("Helvetica Neue Light"));
    font.setPixelSize(20);
    g.setFont(font);
    g.setPen(kBrand);
    const qint64 d = dividerSplitter;
    const double v = W > 0 ? double(d - X) / W : 0.0;
    // The 100 % pictures hold a part of the spread: the view's offsets are
    // taken in it. What the view shows beyond it stays empty until the part
    // it pans to comes.
    const qint64 atX = viewAt100X - SpreadPictureViewAt100Region.x();
    const qint64 atY = viewAt100Y - SpreadPictureViewAt100Region.y();

    auto originalWhole = [&] {
        if (full) {
            if (!SpreadPictureViewAt100Original.isNull())
                g.drawImage(QRect(X, Y, W, H), SpreadPictureViewAt100Original, QRect(int(atX), int(atY), W, H));
        } else {
            g.drawImage(QRect(X, Y, W, H), SpreadPictureOriginal);
        }
    };
    auto originalClipped = [&] {
        if (full) {
            if (!SpreadPictureViewAt100Original.isNull() && d - X > 0)
                g.drawImage(QRect(X, Y, int(d - X), H), SpreadPictureViewAt100Original,
                            QRect(int(atX), int(atY), int(d - X), H));
        } else {
            const int w = SpreadPictureOriginal.width(), h = SpreadPictureOriginal.height();
            if (rounded(W * v) > 0)
                g.drawImage(QRect(X, Y, rounded(W * v), H), SpreadPictureOriginal, QRect(0, 0, rounded(w * v), h));
        }
    };
    auto sharpenedSide = [&] {
        if (full) {
            if (!SpreadPictureViewAt100Sharpened.isNull() && X + W - d > 0)
                g.drawImage(QRect(int(d), Y, int(X + W - d), H), SpreadPictureViewAt100Sharpened,
                            QRect(int(d - X + atX), int(atY), int(X + W - d), H));
        } else {
            const int w = SpreadPictureSharpened.width(), h = SpreadPictureSharpened.height();
            if (rounded(W - W * v) > 0)
                g.drawImage(QRect(rounded(X + W * v), Y, rounded(W - W * v), H), SpreadPictureSharpened,
                            QRect(rounded(w * v), 0, rounded(w - w * v), h));
        }
    };
    const QFontMetrics metrics(font);
    auto caption = [&](const QString& text, bool leftHalf) {
        const int s = metrics.horizontalAdvance(text);
        const double x = leftHalf ? X + (W / 2.0 - s) / 2.0 : X + W / 2.0 + (W / 2.0 - s) / 2.0;
        g.drawText(int(std::trunc(x)), Y + 50, text);
    };
    const QString original = QStringLiteral("Original");
    const QString sharpened = QStringLiteral("Sharpened");
    const bool haveSharpened = !SpreadPictureSharpened.isNull();
    if (cw / 2.0 > d) {
        originalWhole();
        caption(original, true);
        if (haveSharpened) {
            sharpenedSide();
            caption(sharpened, false);
        }
    } else {
        if (haveSharpened) {
            sharpenedSide();
            caption(sharpened, false);
        }
        originalClipped();
        caption(original, true);
    }

    // The divider: a line three points wide, kept inside the picture at its
    // edges.
    qint64 c = d;
    if (d == 0)
        c = 1;
    else if (d == W)
        c = d - 2;
    for (qint64 x : {c, c + 1, c - 1})
        g.fillRect(QRect(int(x), 0, 1, ch), kBrand);
    m_canvasMini->update();
}

bool WindowPreview::CanvasPreview_MouseDown(int x, int y)
{
    if (std::abs(x - dividerSplitter) < 20)
        dividerSplitterGrab = true;
    if (at100()) {
        m_canvasPreview->setCursor(Qt::ClosedHandCursor);
        lastX = x;
        lastY = y;
    }
    return true;
}

void WindowPreview::CanvasPreview_MouseDrag(int x, int y)
{
    const bool full = at100();
    if (dividerSplitterGrab || !full) {
        dividerSplitter = x;
        if (!SpreadPictureOriginal.isNull()) {
            m_canvasPreview->setCursor(Qt::ClosedHandCursor);
            const PreviewGeometry::Bounds bounds = PreviewGeometry::dividerBounds(
                full, canvasWidth(), SpreadPictureOriginal.width(), widgetRetina());
            if (dividerSplitter < bounds.left)
                dividerSplitter = bounds.left;
            if (dividerSplitter > bounds.right)
                dividerSplitter = bounds.right;
        }
        m_canvasPreview->update();
        return;
    }
    m_canvasPreview->setCursor(Qt::ClosedHandCursor);
    const QSize album = albumSize();
    viewAt100X = PreviewGeometry::panOnCanvas(viewAt100X, album.width(), canvasWidth(), lastX, x);
    viewAt100Y = PreviewGeometry::panOnCanvas(viewAt100Y, album.height(), canvasHeight(), lastY, y);
    lastX = x;
    lastY = y;
    m_canvasPreview->update();
    followView();
}

void WindowPreview::CanvasPreview_MouseUp(int, int)
{
    dividerSplitterGrab = false;
    m_canvasPreview->setCursor(Qt::ArrowCursor);
}

void WindowPreview::CanvasPreview_MouseMove(int x, int)
{
    m_canvasPreview->setCursor(std::abs(x - dividerSplitter) < 5 || at100() ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void WindowPreview::WQRadioBoxSharpened_valuedChanged()
{
    if (m_radioSharpened->state()) {
        m_radioOriginal->setState(false);
        if (!SpreadPictureOriginal.isNull())
            dividerSplitter = PreviewGeometry::dividerBounds(at100(), canvasWidth(), SpreadPictureOriginal.width(),
                                                             widgetRetina())
                                  .left;
    } else {
        m_radioOriginal->setState(true);
    }
    m_canvasPreview->repaint();
}

void WindowPreview::WQRadioBoxOriginal_valuedChanged()
{
    if (m_radioOriginal->state()) {
        m_radioSharpened->setState(false);
        if (!SpreadPictureOriginal.isNull())
            dividerSplitter = PreviewGeometry::dividerBounds(at100(), canvasWidth(), SpreadPictureOriginal.width(),
                                                             widgetRetina())
                                  .right;
    } else {
        m_radioSharpened->setState(true);
    }
    m_canvasPreview->repaint();
}

void WindowPreview::VQCheckBoxViewAt100_valuedChanged()
{
    dividerSplitter = -1;
    m_canvasPreview->repaint();
    if (at100()) {
        m_canvasMini->setVisible(true);
        m_canvasMini->repaint();
        followView();
    } else {
        m_canvasMini->setVisible(false);
        // The fitted view holds no picture at print size.
        if (!SpreadPictureViewAt100Region.isNull() || !m_askedRegion.isNull()) {
            SpreadPictureViewAt100Original = SpreadPictureViewAt100Sharpened = QImage();
            SpreadPictureViewAt100Region = QRect();
            askForPictures();
        }
    }
}
