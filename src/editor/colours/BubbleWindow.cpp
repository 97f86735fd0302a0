#include "editor/colours/BubbleWindow.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QPainter>

BubbleWindow::BubbleWindow(const char* className, int width, int height, const QString& arrowCode,
                           bool hidesOnDeactivate)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_arrowCode(arrowCode)
    , m_hidesOnDeactivate(hidesOnDeactivate)
{
    setObjectName(QString::fromLatin1(className));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(width, height);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(217, 217, 217));
    setPalette(palette);
}

void BubbleWindow::makeVQshape(qint64, qint64, const QString& arrowCode)
{
    BubbleOutlineShape shape;
    shape.width = width();
    shape.height = height();
    shape.arcSize = arcSize;
    shape.arrowSize = arrowSize;
    shape.keyColour = transparentColor;
    shape.backColour = palette().color(QPalette::Window);
    shape.scale = devicePixelRatioF();
    if (!outlineSizeAccepted(bubbleOutlineSizes(shape)))
        return;
    winShape = ::makeVQshape(shape, arrowCode);
    if (winShape.isNull())
        outlineFailed();
}

void BubbleWindow::ShapeForm(const QImage&, const QColor&)
{
}

void BubbleWindow::setup()
{
    beforeSetup();
    setWindowFlag(Qt::FramelessWindowHint, true);
    makeVQshape(0, 0, m_arrowCode);
    if (winShape.isNull()) {
        close();
        return;
    }
    QImage copy(winShape.size(), QImage::Format_ARGB32);
    copy.fill(Qt::transparent);
    {
        QPainter g(&copy);
        g.drawImage(QPoint(0, 0), winShape);
    }
    ShapeForm(copy, transparentColor);
    // Only the bubble itself is part of the window on screen.
    const QImage inside = winShape.convertToFormat(QImage::Format_RGB32)
                              .createMaskFromColor(transparentColor.rgb(), Qt::MaskInColor)
                              .scaled(size());
    setMask(QBitmap::fromImage(inside));
    show();
    afterShown();
}

void BubbleWindow::Event_Deactivate()
{
    if (m_hidesOnDeactivate)
        hide();
}

bool BubbleWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        Event_Deactivate();
    return QWidget::event(event);
}

void BubbleWindow::paintEvent(QPaintEvent*)
{
    if (winShape.isNull())
        return;
    QPainter g(this);
    g.drawImage(QRect(0, 0, width(), height()), winShape);
}

void BubbleWindow::leaveEvent(QEvent*)
{
    Event_MouseExit();
}

void BubbleWindow::closeEvent(QCloseEvent* event)
{
    m_closed = true;
    event->accept();
}
