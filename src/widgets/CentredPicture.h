#pragma once
#include <QImage>
#include <QPainter>
#include <QSize>

// Draws the picture at its own size, centred on an area of the given size;
// each offset is the halved difference cut toward zero, so a picture larger
// than the area is cut off evenly on both sides. A null picture draws nothing.
void drawCentredPicture(QPainter& g, const QSize& area, const QImage& picture);
