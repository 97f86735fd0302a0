#pragma once
// Replacing a settings file whole (the preferences, the supplier catalogue,
// the blog tool's preferences): the new bytes go to a temporary file beside
// it, reach the disk, and then take the file's place in one rename, so a
// failed or killed save leaves the previous file as it was.
//
// The temporary file is named ".<file name>.folvane-save-" and six letters
// or digits: hidden, and a name no person gives a file. A save killed
// before its rename leaves such a file behind; removeStaleSaveFiles (see
// FileProbes.h) takes exactly these names and nothing a person may have made
// beside the file ("preferences.txt.backup", "preferences.txt.2024v1").
//
// Every file the program replaces whole gets its temporary file so (the
// prints of a zeel, the spreads of a file-only export, see WholeFile.h).
// Outside the program's own folder such a name is never a reason to remove
// a file: there, what a killed write left goes by its record (WorkFiles.h).
#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace StoreFileWrite {

struct Outcome {
    bool written = false;
    int error = 0;          // the system's error number when not written
    bool notCreated = true; // the temporary file could not even be made
    // Set when the bytes were refused (see replaceStore), or a link stands
    // in the file's place: why.
    QString refused;
    // The reason: the refusal, or the system's ("No space left on device");
    // empty when written.
    QString problem() const;
};

// Writes `bytes` over `path` as described above. A file replaced keeps its
// mode, and its owner and group as far as the system lets this user give
// them; a new file gets `permissions`. A link in the file's place is
// refused (`refused` says so): neither the link nor what it leads to is
// written. When anything fails the old file and its folder are as they were.
Outcome replaceWhole(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions);

// replaceWhole for a settings store (the preferences, the supplier
// catalogue, the blog tool's preferences): bytes its next read would refuse
// (StoreFileRead::problemOfWritten: more than a settings file can have) are
// not written, and the file stays as it was; the outcome's `refused` says
// why.
Outcome replaceStore(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions);

// The start of every temporary name a save of the file named `fileName`
// uses: "." + fileName + ".folvane-save-".
QString temporaryPrefix(const QString& fileName);

// The number of random letters or digits after the prefix.
inline constexpr int kRandomLetters = 6;

// True for the name of such a temporary file, whatever file it was made
// for: "." + a name + ".folvane-save-" + six letters or digits.
bool isTemporaryName(const QString& name);

// A fresh temporary name beside `target` (its final path, links already
// followed), as above, in the file system's encoding; nothing is made.
QByteArray temporaryPathBeside(const QString& target);

// A new temporary file under such a name, open for writing only; created
// with `mode` less the process's mask. On failure `fd` is -1 and `error`
// the system's error number.
struct Temporary {
    int fd = -1;
    QByteArray path; // in the file system's encoding
    int error = 0;
};
Temporary createBeside(const QString& target, unsigned mode);

} // namespace StoreFileWrite
