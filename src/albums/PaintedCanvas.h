#pragma once
// A plain drawing surface whose painting is done by its owner: the canvas
// controls of the panels, which draw what the panel holds.
#include <QPainter>
#include <QWidget>
#include <functional>

class PaintedCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PaintedCanvas(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
    std::function<void(QPainter& g)> Paint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        if (Paint)
            Paint(g);
    }
};
