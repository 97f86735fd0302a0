#pragma once
// The program's icon (the picture "vq2appicon128") drawn whole, scaled to
// fill the canvas, on every paint; nothing when the picture is missing.
#include <QWidget>

class AppIconCanvas : public QWidget {
    Q_OBJECT
public:
    explicit AppIconCanvas(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
