#pragma once
// Finds text a window draws that the photographer cannot read whole: the
// window and its children are painted onto a recording surface that keeps
// every run of text with the place it lands and the part of the screen its
// control shows. A run that reaches past that part is cut off; a run that
// ends in an ellipsis was shortened; a run holding a control character
// draws a box; a run under a picture drawn by another control is covered;
// a run on a progress bar's track is drawn over by it or over it.
// Labels, buttons, pop-ups and painted canvases are all checked the same
// way, because they all draw their text through a painter.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QWidget;

namespace DrawnTextCheck {

struct Run {
    QString text;
    QString control; // object name (or class) of the control that drew it
    QRectF box;      // the ink of the run's glyphs in window coordinates
    QRectF visible;  // the part of the window the control shows
    const QWidget* drawnBy = nullptr;
    int order = 0; // place in the painting order
};

struct Picture {
    QString control;
    QRectF box;
    QRectF controlBox; // the control that drew it, in window coordinates
    const QWidget* drawnBy = nullptr;
    int order = 0;
};

struct Drawing {
    QList<Run> runs;
    QList<Picture> pictures;
    QList<Picture> bars; // what progress bars draw
};

// Paints `window` (shown or not) and answers what it drew.
Drawing record(QWidget* window);

// One line per fault: "<control>: \"<text>\" <what is wrong>". Controls
// named in `mayShorten` (by object name or class) may end a text in an
// ellipsis: the design shortens their texts.
QStringList faults(QWidget* window, const QStringList& mayShorten = {});

} // namespace DrawnTextCheck
