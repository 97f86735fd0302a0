#include "widgets/ProgressWheel.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

ProgressWheel::ProgressWheel(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    g.translate(width() / 2.0, height() / 2.0);
    QPen pen(QColor(102, 102, 102));
    pen.setWidthF(std::max(1.5, side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < 12; ++i) {
        QColor c = pen.color();
        c.setAlphaF(0.15 + 0.85 * ((i - m_step + 12) % 12) / 11.0);
        QPen spoke = pen;
        spoke.setColor(c);
        g.setPen(spoke);
        g.save();
        g.rotate(i * 30.0);
        g.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        g.restore();
    }
}

void ProgressWheel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void ProgressWheel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}
