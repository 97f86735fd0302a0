#pragma once
// A drawn slider with two grooved rails, one above the other, and one knob
// ("knobtop" over "knobbottom") spanning both: one value that stands for two
// linked settings. The value lies between min and max, whole unless
// AllowDecimals; every assignment is reported through ValueChanged.
#include <QColor>
#include <QWidget>
#include <functional>

class WQSliderDouble : public QWidget {
    Q_OBJECT
public:
    explicit WQSliderDouble(QWidget* parent = nullptr);

    bool AllowDecimals = false;
    QColor BGColorOverRide = QColor(0x23, 0x23, 0x23);
    bool FireChangedEvent = true;
    bool joinedBottom = false;
    bool joinedTop = false;
    qint64 LastX = 0;
    qint64 max = 100;
    qint64 min = 0;
    qint64 originalValue = 0;
    bool OverrideBGColor = false;
    qint64 rail1Top = 0;
    qint64 rail2Top = 0;
    // The distance the knob's left edge travels: the width less 15, fixed
    // when the control opens.
    qint64 usableWidth = 0;

    double value() const { return mvalue; }
    // Clamps to max, then to 0, then to min; rounds unless AllowDecimals;
    // stores, repaints at once and raises ValueChanged (also for an unchanged
    // value) while FireChangedEvent is on. A NaN is refused.
    void setValue(double value);

    // (value - min) / (max - min); 0 when the range is empty.
    virtual double Percentage() const;

    // Asked at every press, after the focus is taken; true means the host
    // handled it and the whole gesture is ignored.
    std::function<bool()> MouseDown;

signals:
    void finishedChanging();
    void MouseUp();
    void ValueChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double mvalue = 50.0;
    bool m_opened = false;
    bool m_tracking = false;
};
