#pragma once
// How a photo that is not there is named in what the photographer reads: a
// print run's warnings, the editor's notice, a gallery run's report. The
// loaders write the line; the runs that end with a list find the photos in
// it by the same rule.
#include <QString>

namespace MissingFileText {

inline const QString kPrefix = QStringLiteral("File not found: ");

// "File not found: " and the path.
inline QString line(const QString& path) { return kPrefix + path; }

// The path a line names; empty for any other text.
inline QString pathOf(const QString& text)
{
    return text.startsWith(kPrefix) ? text.mid(kPrefix.size()) : QString();
}

} // namespace MissingFileText
