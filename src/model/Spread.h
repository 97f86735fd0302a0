#pragma once
// One double page of the album. Only what the application core reads is
// here so far: the undo history and the picture's offsets on the canvas.
#include <QList>
#include <QString>

struct UndoRedoState {
    QString Description;
};

class Spread {
public:
    // Undo states in recording order; the first is "Beginning State".
    QList<UndoRedoState> History;
    // Offsets of the spread's picture on the editor canvas (canvas points),
    // stored by the canvas's paint handler.
    double spreadRTLeft = 0;
    double spreadRTTop = 0;
};
