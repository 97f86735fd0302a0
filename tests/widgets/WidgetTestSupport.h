#pragma once
// Shared helpers of the widget tests: the theme as the application sets it at
// start-up, a host window to show controls in, pointer events sent straight
// to a control (for exact coordinates), and pictures of what was drawn.
#include "widgets/WidgetEnvironment.h"

#include <QImage>
#include <QWidget>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Puts the start-up theme and a scale of 1 in place; restores the previous
// environment when destroyed.
class StartupTheme {
public:
    StartupTheme();
    ~StartupTheme();

private:
    WidgetTheme m_savedTheme;
    double m_savedRetina;
    const std::atomic<bool>* m_savedFlag;
};

// A shown top-level window with a solid background colour; controls are
// made as its children, away from its bottom right corner, where the
// pointer is parked once the window is exposed.
class HostWindow : public QWidget {
public:
    explicit HostWindow(const QColor& background = QColor(255, 0, 0), QSize size = QSize(400, 300));
    bool showAndWait();
};

// Pointer events delivered to the control itself. Each returns whether the
// control accepted the event.
bool sendPress(QWidget* widget, QPointF at);
bool sendRelease(QWidget* widget, QPointF at);
bool sendMove(QWidget* widget, QPointF at, Qt::MouseButtons held = Qt::NoButton);
void sendEnter(QWidget* widget);
void sendLeave(QWidget* widget);
bool sendWheel(QWidget* widget, QPoint angleDelta);

// The control as drawn on screen, its parent showing through.
QImage shot(QWidget* widget);
QRgb rgbAt(const QImage& image, int x, int y);
// A picture of one colour.
QImage solidPicture(QSize size, const QColor& colour);
