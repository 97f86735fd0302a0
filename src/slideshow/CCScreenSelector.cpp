#include "slideshow/CCScreenSelector.h"

#include "app/Screens.h"
#include "slideshow/EventCanvas.h"
#include "slideshow/ScreenMap.h"
#include "widgets/WidgetEnvironment.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <cmath>

CCScreenSelector::CCScreenSelector(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CCScreenSelector"));
    setGeometry(0, 0, 600, 400);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));
    setPalette(palette);
    setFocusPolicy(Qt::NoFocus);

    m_canvas = new EventCanvas(this);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    m_canvas->setGeometry(100, 100, 400, 200);
    m_canvas->setMouseTracking(true);
    m_canvas->MouseMove = [this](int x, int y) { Canvas1_MouseMove(x, y); };
    m_canvas->Paint = [this](QPainter& g) { Canvas1_Paint(g); };
    m_canvas->MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
    m_canvas->MouseUp = [this](int x, int y) { Canvas1_MouseUp(x, y); };

    m_heading = new QLabel(QStringLiteral("Select a screen"), this);
    m_heading->setObjectName(QStringLiteral("ZSLabelHeading1"));
    m_heading->setGeometry(86, 31, 414, 30);
    m_heading->setAlignment(Qt::AlignCenter);
    QFont font = m_heading->font();
    font.setPointSizeF(14);
    font.setBold(false);
    m_heading->setFont(font);
    m_heading->setStyleSheet(QStringLiteral("color: #EAEAEA; background: transparent;"));
}

void CCScreenSelector::setup()
{
    const QList<QRect> displays = Globals::screenRects();
    if (displays.size() < 2)
        return;
    const double retina = widgetRetina();
    const QSize canvas = m_canvas->size();
    const QSize size = ScreenMap::pictureSize(canvas, retina);
    buffer = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(QColor(127, 127, 127));
    screens = ScreenMap::layout(displays, canvas, retina);

    QPainter g(&buffer);
    QFont font = g.font();
    font.setBold(true);
    font.setPixelSize(20);
    g.setFont(font);
    const QFontMetricsF metrics(font);
    for (const ZSScreenRef& s : screens) {
        const QRect drawn(int(s->runTimeLeft), int(s->runTimeTop), int(s->runTimeWidth), int(s->runTimeHeight));
        g.fillRect(drawn, QColor(204, 204, 204));
        const QString label = QString::number(s->originalIndex + 1);
        const double labelWidth = metrics.horizontalAdvance(label);
        const double labelHeight = std::ceil(metrics.height());
        const int x = int(std::trunc((double(s->runTimeWidth) - labelWidth) / 2.0 + double(s->runTimeLeft)));
        const int y = int(std::trunc((double(s->runTimeHeight) - labelHeight) / 2.0 + labelHeight
                                     + double(s->runTimeTop)));
        g.setPen(QColor(238, 238, 238));
        g.drawText(x, y, label);
    }
    g.end();
    m_canvas->repaint();
}

void CCScreenSelector::Canvas1_Paint(QPainter& g)
{
    const QRect whole(0, 0, m_canvas->width(), m_canvas->height());
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!buffer.isNull())
        g.drawImage(whole, buffer);
    if (!bufferHover.isNull())
        g.drawImage(whole, bufferHover);
}

void CCScreenSelector::Canvas1_MouseMove(int x, int y)
{
    if (screens.isEmpty()) {
        bufferHover = QImage();
        m_canvas->repaint();
        return;
    }
    const double retina = widgetRetina();
    if (const ZSScreenRef s = ScreenMap::hit(screens, ScreenMap::toPixels(x, retina), ScreenMap::toPixels(y, retina))) {
        QImage overlay(buffer.size(), QImage::Format_ARGB32_Premultiplied);
        overlay.fill(Qt::transparent);
        QPainter g(&overlay);
        g.setPen(QPen(widgetTheme().vqbrandcolor, 3));
        g.drawRect(int(s->runTimeLeft), int(s->runTimeTop), int(s->runTimeWidth), int(s->runTimeHeight));
        g.end();
        bufferHover = overlay;
    }
    // Off every display the outline of the one last entered stays.
    m_canvas->repaint();
}

bool CCScreenSelector::Canvas1_MouseDown(int, int)
{
    return true;
}

void CCScreenSelector::Canvas1_MouseUp(int x, int y)
{
    if (screens.isEmpty())
        return;
    const double retina = widgetRetina();
    if (const ZSScreenRef s = ScreenMap::hit(screens, ScreenMap::toPixels(x, retina), ScreenMap::toPixels(y, retina)))
        emit screenSelected(s);
}
