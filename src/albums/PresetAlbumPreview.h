#pragma once
// The preset album form's preview: the chosen catalogue size drawn to scale
// as an open album (two pages, trim band, fold, dimension lines with their
// labels). The same drawing decides the unit the size is labelled in, and
// with it the display unit of an album made from it: centimetres when the
// size's name ends in "cm", when a number in its name matches the page width
// in centimetres within 10 % (widened by the trim), or when it names an A3,
// A4 or A5 paper size; inches otherwise.
#include <QColor>
#include <QSize>
#include <QString>

class QPainter;

namespace PresetAlbumPreview {

struct NameNumbers {
    QString width;  // digits and points of the name's first number
    QString height; // of the number after the "x"; empty when there is none
};

// The two numbers of a size name, read as the form reads them: after
// "Album99" and the character behind it when the name holds that product
// line; a number above 1000 followed by another character is dropped.
NameNumbers readSizeName(const QString& sizeName);

// "cm" (or the name's own last two letters when they spell cm in another
// case) or "inches", for a page width and trim in inches.
QString decideUnits(const QString& sizeName, double pageWidthInches, double trimInches);

// A label number: the size previews' rule with the point always written
// after rounding (0.5 gives ".5", 29.9974 gives "30.").
QString labelNumber(double value);

struct Entries {
    QString sizeName;
    QString width;  // page width, inches, as typed text
    QString height; // page height
    QString trim;
};

// Draws the preview on a surface of the given size and returns the unit it
// decided. A size of no extent, or of 32767 drawing units or more, leaves
// the surface showing only its background.
QString paint(QPainter& g, QSize surface, const Entries& entries, const QColor& background, const QColor& labelColour);

} // namespace PresetAlbumPreview
