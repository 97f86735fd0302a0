#include "widgets/controls/TipOverlay.h"
#include "app/PaintInBands.h"

#include "widgets/WidgetEnvironment.h"
#include "widgets/WindowTranslucency.h"
#include "widgets/controls/DesktopOpen.h"

#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace {

bool strictlyInside(qint64 x, qint64 y, qint64 left, qint64 top, qint64 width, qint64 height)
{
    return top < y && y < top + height && left < x && x < left + width;
}

// Only a web page may be opened from a tip: an address of any other kind
// (a local program, a script) is never handed to the desktop.
bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The tips made and not yet destroyed (GUI thread only).
QList<QPointer<TipOverlay>>& tips()
{
    static QList<QPointer<TipOverlay>> made;
    made.removeAll(nullptr);
    return made;
}

} // namespace

void TipOverlay::closeAll()
{
    for (const QPointer<TipOverlay>& tip : QList<QPointer<TipOverlay>>(tips()))
        if (tip && tip->isVisible())
            tip->close();
}

int TipOverlay::openCount()
{
    int open = 0;
    for (const QPointer<TipOverlay>& tip : tips())
        if (tip && tip->isVisible())
            ++open;
    return open;
}

TipOverlay::TipOverlay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    tips().append(this);
    // See-through only where the desktop composes windows; elsewhere the
    // bubble is drawn opaque and the window cut to its outline.
    WindowTranslucency::prepare(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TipOverlay::setPicture(const QImage& picture, double scale)
{
    QImage bubble = picture;
    if (!bubble.isNull() && scale > 0)
        bubble.setDevicePixelRatio(scale);
    m_picture = WindowTranslucency::fitWindowToPicture(this, bubble, widgetTheme().dayModeBackgroundLight);
    update();
}

void TipOverlay::showAt(int x, int y, int width, int height)
{
    setGeometry(x, y, width, height);
    show();
}

void TipOverlay::setTexts(const QList<Globals::TipText>& texts)
{
    m_texts = texts;
    update();
}

bool TipOverlay::MouseDown(int, int)
{
    // Accepted wherever it falls, so that the release is reported.
    return true;
}

bool TipOverlay::MouseUp(int x, int y)
{
    if (strictlyInside(x, y, buttonX, buttonY, buttonWidth, buttonHeight))
        close();
    if (!urlString.isEmpty() && strictlyInside(x, y, linkX, linkY, linkWidth, linkHeight)) {
        const QUrl url(urlString, QUrl::StrictMode);
        if (isWebAddress(url))
            DesktopOpen::open(url);
    }
    return false;
}

void TipOverlay::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (MouseDown(point.x(), point.y()))
        event->accept();
    else
        event->ignore();
}

void TipOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    MouseUp(point.x(), point.y());
    event->accept();
}

void TipOverlay::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter g(this);
    // The picture in bands: Qt would share its rows out to the pool the
    // workers fill, and the window would wait for them. Its texts are drawn
    // whole, a glyph at a time.
    g.setCompositionMode(QPainter::CompositionMode_Source);
    PaintInBands::paint(g, rect(), [&] { g.drawImage(QPoint(0, 0), m_picture); });
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const Globals::TipText& text : m_texts) {
        g.setFont(text.font);
        g.setPen(text.colour);
        g.drawText(text.box, text.flags, text.text);
    }
}
