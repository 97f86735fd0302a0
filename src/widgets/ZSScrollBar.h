#pragma once
// A drawn scroll bar: a flat track in a resting or hover colour and a
// rounded knob whose length shows how much of the content is in view. A
// press on the track pages, a drag of the knob scrolls, the wheel steps;
// changes are reported through ValueChanged. Vertical or horizontal by its
// own shape; the knob is rendered once at device resolution and copied.
#include <QColor>
#include <QImage>
#include <QWidget>

class ZSScrollBar : public QWidget {
    Q_OBJECT
public:
    explicit ZSScrollBar(QWidget* parent = nullptr);

    qint64 Minimum = 0;
    qint64 Maximum() const { return mMaximum; }
    // A new maximum rebuilds the knob and repaints; the value is not clamped.
    void setMaximum(qint64 maximum);
    qint64 Value() const { return mValue; }
    // Clamps into Minimum..Maximum (Maximum wins when below Minimum), stores
    // even an unchanged value, reports it when LiveScroll, repaints.
    void setValue(qint64 value);

    qint64 PageStep = -1;
    bool LiveScroll = true;
    QColor BackgroundColorResting = QColor(0x33, 0x33, 0x33);
    QColor BackgroundColorHover = QColor(0, 0, 0);
    bool transparentBG = false;
    bool CustomKnobColor = false;
    QColor KnobColor = QColor(0x33, 0x33, 0x33);
    bool horizontal = false;

    bool hitKnob = false;
    qint64 mouseDownX = 0;
    qint64 mouseDownY = 0;
    qint64 knobLeft = 0;
    qint64 knobTop = 0;
    qint64 knobRight = 0;
    qint64 knobBottom = 0;
    qint64 availableRailSize = 0;
    qint64 lastHeight = 0;

    // Rebuilds the knob picture from the current size, range and colours.
    virtual void drawKnobPicture();
    bool hasKnob() const { return !knobPicture.isNull(); }

signals:
    void ValueChanged(qint64 value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 range() const { return mMaximum - Minimum; }
    void placeKnob(QPainter* g);

    qint64 mMaximum = 0;
    qint64 mValue = 0;
    bool hovered = false;
    QImage knobPicture;
};
