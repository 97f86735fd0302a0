#pragma once
// How a photo that is not there, or gives no picture, is named in what the
// photographer reads: a print run's warnings, the editor's notice, a gallery
// run's report. The loaders write the line; the runs that end with a list
// find the photos in it by the same rule (PhotoFault.h holds every cause).
#include "app/PhotoFault.h"

#include <QString>

namespace MissingFileText {

inline const QString kPrefix = QStringLiteral("File not found: ");

// "File not found: " and the path.
inline QString line(const QString& path) { return kPrefix + path; }

// The path a line of a photo that gives no picture names (whatever its
// cause); empty for any other text.
inline QString pathOf(const QString& text)
{
    QString path;
    return PhotoFaults::ofLine(text, &path) != PhotoFault::None ? path : QString();
}

} // namespace MissingFileText
