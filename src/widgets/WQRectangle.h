#pragma once
// A plain filled rectangle used as a panel background. When it opens its
// fill becomes the theme's light background, whatever its holder gave it,
// so panels match the drawn widgets on them. Other controls may sit in it.
#include <QColor>
#include <QWidget>

class WQRectangle : public QWidget {
    Q_OBJECT
public:
    explicit WQRectangle(QWidget* parent = nullptr);

    QColor FillColor = QColor(0xFF, 0xFF, 0xFF);
    int BorderWidth = 0;
    QColor BorderColor = QColor(0, 0, 0);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
