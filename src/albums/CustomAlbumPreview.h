#pragma once
// The custom album form's preview: the open spread drawn to scale with its
// trim band, spine and dimension lines, labelled with the typed numbers; an
// unusable size is drawn as a fixed 2:1 shape marked "Invalid Size". The
// same rule decides whether the form may create the album.
#include <QColor>
#include <QSize>
#include <QString>

class QPainter;

namespace CustomAlbumPreview {

struct Entries {
    QString width;  // one page, in the unit
    QString height;
    QString trim;
    QString dpi;
    QString units; // "inches"; anything else is millimetres
};

// False for a spread of no size, 32767 pixels or more in either direction,
// or more than 288,000,000 pixels.
bool usableSize(double spreadWidth, double spreadHeight);

// Draws the preview on a surface of the given size; answers whether the
// entered size is usable. The caller sounds the beep for an unusable one.
bool paint(QPainter& g, QSize surface, const Entries& entries, const QColor& background, const QColor& labelColour);

} // namespace CustomAlbumPreview
