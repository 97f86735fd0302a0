#pragma once
// Small fixtures of the drawn-control tests: a shown host window, paint
// counting, and pixel access.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QWidget>

namespace controltest {

// A shown top-level window filled with one colour; controls are its children.
class Host : public QWidget {
public:
    explicit Host(const QColor& background = QColor(255, 0, 0));
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget);
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

QImage shot(QWidget* widget);
QColor at(const QImage& image, int x, int y);

} // namespace controltest
