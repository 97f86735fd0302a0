#pragma once
// The drawn horizontal slider: a 5-pixel shaded rail across the whole width
// and a knob picture dragged along it. Holds a value between min and max,
// reports every change (ValueChanged) and the end of a drag
// (finishedChanging), so owners can commit work once per gesture.
#include <QColor>
#include <QWidget>
#include <functional>

class WQSlider : public QWidget {
    Q_OBJECT
public:
    explicit WQSlider(QWidget* parent = nullptr);

    qint64 min = 0;
    qint64 max = 100;

    double value() const { return mvalue; }
    // Clamps to max, then to 0 and min, rounds unless AllowDecimals,
    // stores, repaints, and raises ValueChanged when FireChangedEvent and
    // liveUpdate are both on (also for an unchanged value). A NaN is refused.
    void setValue(double value);

    bool AllowDecimals = false;
    bool FireChangedEvent = true;
    bool liveUpdate = true;
    bool OverRideBGcolor = false;
    QColor BGColorOverride = QColor(234, 234, 234);
    bool joinedTop = false;
    bool joinedBottom = false;
    qint64 usableWidth = 0;
    qint64 railTopPosition = -1;
    qint64 LastX = 0;

    // Where value lies between min and max: 0 at min, 1 at max; 0 when the
    // bounds are equal.
    virtual double Percentage() const;

    // Asked at a press, after the focus is taken; true leaves the press
    // untracked (no drag, no MouseUp, no finishedChanging).
    std::function<bool()> MouseDown;

signals:
    void ValueChanged();
    void MouseUp();
    void finishedChanging();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double mvalue = 50;
    bool tracking = false;
};
