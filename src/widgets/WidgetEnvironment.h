#pragma once
// What the drawn widgets read of the application around them: the theme
// (font, text sizes, text and background colours, brand colour), the
// program-wide display scale and whether an output job is running.
// The widgets sit below the application object in the layers, so the
// application hands these over at start: it copies its theme values into
// `theme` once its open handler has set them, points `retina` at the image
// module's scale factor and `outputJobRunning` at the main window's flag.
// Tests set them directly.
#include <QColor>
#include <QString>
#include <atomic>

struct WidgetTheme {
    // The application object's values from its construction; the
    // application replaces the colours with its start-up values.
    QString FontStyle = QStringLiteral("Helvetica Neue Ultra Light");
    int FontSizeLarge = 13;
    int FontSizeRegular = 11;
    int FontSizeSmall = 10;
    QColor dayModeTextColor = QColor(0x66, 0x66, 0x66);
    QColor dayModeTextColorLight = QColor(0x66, 0x66, 0x66);
    QColor dayModeBackgroundLight = QColor(0xF6, 0xF6, 0xF6);
    QColor dayModeBackgroundRegular = QColor(0x21, 0x82, 0x9E);
    QColor vqbrandcolor = QColor(0x00, 0x94, 0xAE);
};

struct WidgetEnvironment {
    WidgetTheme theme;
    // Device pixels per point, one value for the whole program. Never null;
    // points at a private value until the application wires it up.
    double* retina;
    // The main window's zeelATronEntireProcessList flag (true while an output
    // job runs); null while there is no main window.
    const std::atomic<bool>* zeelATronEntireProcessList = nullptr;
};

// The process-wide environment. Never null.
WidgetEnvironment& widgetEnvironment();

// Shorthands for the widgets themselves.
inline const WidgetTheme& widgetTheme() { return widgetEnvironment().theme; }
inline double widgetRetina() { return *widgetEnvironment().retina; }
void setWidgetRetina(double retina);
// 2 when the display scale, rounded halves away from zero, is 2; else 1.
int widgetDensity();

#include <QFont>
// The theme's font (App.FontStyle) at a text size given in points; a point
// of text is one pixel of the surface drawn on, as the theme's sizes mean.
QFont themeFont(int size, bool bold = false);
