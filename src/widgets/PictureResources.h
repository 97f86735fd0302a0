#pragma once
// The application's named pictures (button faces, knobs, arrows, icons),
// loaded once by name from the resources and then shared. A name ending in
// "x2" is the double-resolution variant of the name without it: its own
// artwork when there is one, else the same artwork at twice the pixel size.
#include <QImage>
#include <QString>
#include <QStringList>

namespace PictureResources {
// The named picture; a null image when there is no such picture.
QImage picture(const QString& name);
// Every name asked for so far in this run, found or not, sorted: what the
// program's controls actually draw, for the check that each has artwork.
QStringList namesAskedFor();
} // namespace PictureResources
