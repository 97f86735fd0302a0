#pragma once
// The plain controls of the Output pane: a canvas that paints through its
// owner's handler and reports mouse presses and releases, and a filled
// rectangle.
#include <QColor>
#include <QWidget>
#include <functional>

class QPainter;

class PaneCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PaneCanvas(QWidget* parent = nullptr);

    // The owner's Paint handler; nothing is drawn without one.
    std::function<void(QPainter&)> Paint;

signals:
    void MouseDown();
    void MouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class PaneRectangle : public QWidget {
    Q_OBJECT
public:
    explicit PaneRectangle(QWidget* parent = nullptr);

    QColor FillColor = QColor(0, 0, 0xFF);

protected:
    void paintEvent(QPaintEvent* event) override;
};
