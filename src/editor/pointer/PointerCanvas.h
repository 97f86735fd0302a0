#pragma once
// The design canvas's pointer events handed to the gestures: a press that the
// gestures claim receives its moves as drags and its release; Shift is read as
// of the event, Command and Control as of the moment.
#include "editor/pointer/CanvasPointer.h"

#include <QWidget>

class PointerCanvas : public QWidget {
public:
    PointerCanvas(PointerHost& host, QWidget* parent = nullptr);
    CanvasPointer& pointer() { return mpointer; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PointerHost& mhost;
    CanvasPointer mpointer;
    bool mclaimed = false;
};
