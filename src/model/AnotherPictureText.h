#pragma once
// How a photo that shows another picture than its place in the album was
// made for is named in a run's warnings: by what the program found, its
// file saved over since the album was opened, or its picture not fitting
// the place the album as saved gives it.
#include "model/Layer.h"

#include <QString>

namespace AnotherPictureText {

inline const QString kChangedPrefix = QStringLiteral("Changed since the album was opened: ");
inline const QString kOffItsPlacePrefix = QStringLiteral("Does not fit its place in the album: ");

// The line naming the photo at `path`, printed cut to its place.
inline QString runLine(const Layer& photo, const QString& path)
{
    return (photo.changedSinceMeasured() ? kChangedPrefix : kOffItsPlacePrefix) + path;
}

} // namespace AnotherPictureText
