#pragma once
// A small drawn swatch showing a colour, a picture or the transparency
// checkerboard, with a light band over its right side and the picker picture
// over both. A click raises Action; the host opens its own colour choice.
#include <QColor>
#include <QImage>
#include <QWidget>

class WQColorSelector : public QWidget {
    Q_OBJECT
public:
    explicit WQColorSelector(QWidget* parent = nullptr);

    QColor c = QColor(0, 0, 0); // the swatch colour
    QImage p;                   // shown instead of the colour when set
    bool trans = false;         // the checkerboard instead of the colour

signals:
    void Action();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
