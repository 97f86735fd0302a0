#pragma once
// Names of an album's autosave copies: "<name> autosave.folvane" beside the
// project file, or on the Desktop for an album never saved.
#include <QString>

namespace AutosaveFiles {
// True when the file name ends with " autosave.folvane" (case ignored).
bool isAutosaveName(const QString& path);
// The newer autosave copy of the project at `path` when one exists, else
// `path` itself. Asks nothing and deletes nothing.
QString newerAutosaveCopy(const QString& path);
} // namespace AutosaveFiles
