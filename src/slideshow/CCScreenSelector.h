#pragma once
// The display chooser: a panel that draws every attached display to scale,
// numbered, outlines the one under the pointer in the brand colour and
// reports the one clicked through screenSelected. The slideshow window
// embeds it when more than one display is attached.
#include "slideshow/ZSScreen.h"

#include <QImage>
#include <QList>
#include <QWidget>

class EventCanvas;
class QLabel;

class CCScreenSelector : public QWidget {
    Q_OBJECT
public:
    explicit CCScreenSelector(QWidget* parent = nullptr);

    // The drawing of every display, the canvas's size times the retina.
    QImage buffer;
    // The outline of the display last entered, the same size; null until
    // the pointer first moves over a display.
    QImage bufferHover;
    // One record per display, leftmost first.
    QList<ZSScreenRef> screens;

    EventCanvas* Canvas1() const { return m_canvas; }
    QLabel* ZSLabelHeading1() const { return m_heading; }

    // With two or more displays: the records of the displays attached now
    // and their map, then a repaint. Nothing with one.
    void setup();

    // The canvas's handlers (canvas points).
    void Canvas1_Paint(QPainter& g);
    void Canvas1_MouseMove(int x, int y);
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseUp(int x, int y);

signals:
    void screenSelected(const ZSScreenRef& screen);

private:
    EventCanvas* m_canvas = nullptr;
    QLabel* m_heading = nullptr;
};
