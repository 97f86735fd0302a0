#include "editor/ImageBrowser.h"

#include <QPainter>

ImageBrowser::ImageBrowser(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ImageBrowser::drawBuffer()
{
    ++m_drawBufferCount;
    const qreal scale = devicePixelRatioF();
    const QSize size(std::max(1, static_cast<int>(width() * scale)), std::max(1, static_cast<int>(height() * scale)));
    m_buffer = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_buffer.setDevicePixelRatio(scale);
    m_buffer.fill(QColor(0xF2, 0xF2, 0xF2));
    lastBufferWidth = width();
}

void ImageBrowser::open()
{
    if (m_opened)
        return;
    m_opened = true;
    emit Open();
}

void ImageBrowser::showEvent(QShowEvent*)
{
    open();
}

void ImageBrowser::enterEvent(QEnterEvent*)
{
    emit MouseEnter();
}

void ImageBrowser::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    if (m_buffer.isNull())
        g.fillRect(rect(), QColor(0xF2, 0xF2, 0xF2));
    else
        g.drawImage(0, 0, m_buffer);
}
