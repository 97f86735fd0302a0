#pragma once
// One picture button of a colour chooser: the same picture in every state,
// drawn centred on the bubble's grey, placed at its frame in the chooser.
#include "widgets/ZSButtonPicture.h"

#include "model/Color.h"

#include <QRect>

ZSButtonPicture* makeChooserButton(QWidget* chooser, const char* name, const char* picture, const QRect& frame,
                                   const char* tooltip);

// The grey of the speech bubbles, RGB 217, 217, 217.
inline QColor bubbleGrey()
{
    return QColor(217, 217, 217);
}

// The modal colour picker with the empty prompt the choosers use, starting
// at `start` (its colour, shown opaque: the picker offers no transparency).
// False, `picked` untouched, when the user cancels.
bool pickChooserColour(const Color& start, Color& picked);
