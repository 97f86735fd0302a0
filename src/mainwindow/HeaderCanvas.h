#pragma once
// The dark band across the top of the main window, with the program's logo
// 10 pixels from its right edge and 12 from its top at every window width.
#include <QWidget>

class HeaderCanvas : public QWidget {
    Q_OBJECT
public:
    explicit HeaderCanvas(QWidget* parent = nullptr);

    // Where the logo lies in the canvas; empty when there is no logo.
    QRect logoFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
