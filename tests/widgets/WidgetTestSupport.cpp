#include "WidgetTestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

StartupTheme::StartupTheme()
    : m_savedTheme(widgetEnvironment().theme)
    , m_savedRetina(widgetRetina())
    , m_savedFlag(widgetEnvironment().zeelATronEntireProcessList)
{
    WidgetTheme& theme = widgetEnvironment().theme;
    theme = WidgetTheme{};
    theme.dayModeTextColor = QColor(0x42, 0x42, 0x42);
    theme.dayModeTextColorLight = QColor(0x99, 0x99, 0x99);
    theme.dayModeBackgroundLight = QColor(0xF2, 0xF2, 0xF2);
    theme.dayModeBackgroundRegular = QColor(0xEA, 0xEA, 0xEA);
    setWidgetRetina(1.0);
    widgetEnvironment().zeelATronEntireProcessList = nullptr;
}

StartupTheme::~StartupTheme()
{
    widgetEnvironment().theme = m_savedTheme;
    setWidgetRetina(m_savedRetina);
    widgetEnvironment().zeelATronEntireProcessList = m_savedFlag;
}

HostWindow::HostWindow(const QColor& background, QSize size)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(true);
    // Away from the screen's corner, where a new test process has its pointer.
    setGeometry(QRect(QPoint(200, 200), size));
}

bool HostWindow::showAndWait()
{
    show();
    if (!QTest::qWaitForWindowExposed(this))
        return false;
    // Park the pointer in the far corner, away from the controls, so that
    // where an earlier test left it gives no control a pointer entry.
    QTest::mouseMove(this, QPoint(width() - 1, height() - 1));
    return true;
}

namespace {
bool sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}
} // namespace

bool sendPress(QWidget* widget, QPointF at)
{
    return sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

bool sendRelease(QWidget* widget, QPointF at)
{
    return sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

bool sendMove(QWidget* widget, QPointF at, Qt::MouseButtons held)
{
    return sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, held);
}

void sendEnter(QWidget* widget)
{
    const QPointF inside(1, 1);
    QEnterEvent event(inside, inside, widget->mapToGlobal(inside));
    QCoreApplication::sendEvent(widget, &event);
}

void sendLeave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

bool sendWheel(QWidget* widget, QPoint angleDelta)
{
    const QPointF at(1, 1);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

QImage shot(QWidget* widget)
{
    // Through the parent, so what shows through a control is in the picture.
    QWidget* parent = widget->parentWidget();
    if (!parent)
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return parent->grab(widget->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb rgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

QImage solidPicture(QSize size, const QColor& colour)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}
