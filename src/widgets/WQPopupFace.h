#pragma once
#include <QPainter>
#include <QSize>
#include <QString>

// Draws the face of an item-list pop-up over an area of the given size: a
// light grey rounded face, the text, the drop-down arrow picture at the right
// end and a thin rounded frame. Without the arrow picture the frame is left
// out too.
void drawWQPopup(const QString& text, QPainter& g, const QSize& area);
