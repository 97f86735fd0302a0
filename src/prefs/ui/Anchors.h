#pragma once
// Keeps child controls at fixed distances from the edges of their holder,
// as laid out at the holder's design size: a control anchored left and
// right grows with the holder's width, one anchored right only moves.
#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

class Anchors {
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    explicit Anchors(QSize designSize) : m_design(designSize) {}
    // Places the control at its design rectangle and remembers its anchors.
    void place(QWidget* control, QRect design, int edges);
    // Moves and sizes every control for the holder's new size.
    void apply(QSize holderSize) const;

private:
    struct Item {
        QWidget* control;
        QRect design;
        int edges;
    };
    QSize m_design;
    QList<Item> m_items;
};
