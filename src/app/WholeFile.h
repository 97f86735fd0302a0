#pragma once
// Files that replace a file of the same name only once they are whole: the
// new bytes go through a QSaveFile (a temporary file beside the target,
// renamed over it at the end), so a write cut short (a full disk, a kill)
// leaves the file that was there as it was and nothing half-written under
// its name. The prints of a zeel run and the spreads of a file-only gallery
// export are written so.
#include <QString>

class QSaveFile;

namespace WholeFile {

// Ends a write through `file`: what QSaveFile buffered goes to the disk (a
// write that fails there, on a full disk, is seen only now), and only then
// does the file take the target's place. Empty when it did, else the
// system's reason ("No space left on device"); the write is cancelled then.
QString commit(QSaveFile& file);

// Copies `source` over `target` as above. Empty on success, else the
// system's reason.
QString copy(const QString& source, const QString& target);

} // namespace WholeFile
