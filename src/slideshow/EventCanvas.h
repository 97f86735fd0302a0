#pragma once
// A drawing surface whose painting and pointer handling belong to its
// owner: the canvases of the slideshow's windows. A press answered false is
// ignored, so that it goes on to the window below; one answered true is
// kept and its release comes back here.
#include <QWidget>
#include <functional>

class QPainter;

class EventCanvas : public QWidget {
    Q_OBJECT
public:
    explicit EventCanvas(QWidget* parent = nullptr);

    std::function<void(QPainter& g)> Paint;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int x, int y)> MouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
