#pragma once
// A canvas of the sharpening preview whose painting and pointer handling
// belong to the window: a press answered true keeps the gesture, whose drag
// steps and release then come back here; a move without a button is a hover.
#include <QWidget>
#include <functional>

class QPainter;

class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget* parent = nullptr);

    std::function<void(QPainter& g)> Paint;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int x, int y)> MouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_gesture = false;
};
