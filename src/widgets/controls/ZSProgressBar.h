#pragma once
// A thin drawn progress bar: a rounded 8-point track across the control,
// vertically centred, and over it from the left a bar in the brand colour
// whose length is value's share of Maximum.
#include <QColor>
#include <QWidget>

class ZSProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ZSProgressBar(QWidget* parent = nullptr);

    QColor BGColorForStupidWindoze = QColor(0, 0, 0);
    qint64 Maximum = 100;
    // Carried for hosts; the empty bar always stands for 0.
    qint64 min = 0;
    bool overRideBackgroundColor = false;

    qint64 value() const { return mvalue; }
    // Stores any number (no clamping) and repaints at once.
    void setValue(qint64 value);

    // The bar's length for a control w points wide: value / Maximum of w,
    // cut toward zero; 0 when Maximum is 0.
    int barWidth(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 mvalue = 50;
};
