#pragma once
// One file, whatever path leads to it: through a symbolic link (the file's
// own or a folder's on the way), a "..", a relative path. Records that name
// a file by its path compare with these, so that the file the photographer
// opened through a linked folder is the file itself, never another.
#include <QString>

namespace SameFile {

// The text that names the file `path` leads to: its resolved path, or, for
// a file that is not there, its resolved folder and its name; empty for an
// empty path.
QString key(const QString& path);

// Both paths lead to one file (never for an empty path).
bool same(const QString& a, const QString& b);

} // namespace SameFile
