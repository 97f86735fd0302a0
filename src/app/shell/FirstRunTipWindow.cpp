#include "app/shell/FirstRunTipWindow.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {
bool insideExclusive(const QRect& r, int x, int y)
{
    return r.x() < x && x < r.x() + r.width() && r.y() < y && y < r.y() + r.height();
}
} // namespace

FirstRunTipWindow::FirstRunTipWindow(const QImage& picture, double retina, const QRect& window, const QRect& button,
                                     const QRect& link, const QString& urlString)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    , m_picture(picture)
    , m_button(button)
    , m_link(link)
    , m_url(urlString)
{
    m_picture.setDevicePixelRatio(retina > 0 ? retina : 1.0);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(window);
}

bool FirstRunTipWindow::releaseAt(int x, int y)
{
    if (insideExclusive(m_button, x, y)) {
        close();
        return true;
    }
    if (!m_url.isEmpty() && insideExclusive(m_link, x, y)) {
        QDesktopServices::openUrl(QUrl(m_url));
        return true;
    }
    return false;
}

void FirstRunTipWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(rect(), m_picture);
}

void FirstRunTipWindow::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // so that the release comes here
}

void FirstRunTipWindow::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    releaseAt(at.x(), at.y());
}
