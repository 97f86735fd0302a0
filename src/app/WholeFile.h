#pragma once
// Files that replace a file of the same name only once they are whole: the
// new bytes go to a temporary file beside the target, reach the disk, and
// are renamed over it at the end, so a write cut short (a full disk, a kill)
// leaves the file that was there as it was and nothing half-written under
// its name. The prints of a zeel run, the spreads of a file-only gallery
// export and the copies of the used-images export are written so.
//
// Where the file system can, the new bytes go to a file without a name, so
// a write killed midway leaves nothing behind. Elsewhere (FAT and exFAT
// cards, network shares), and for the moment between the end of the write
// and the rename, the temporary file has the name of a settings save's
// (StoreFileWrite.h: hidden, and marked as the program's own), so one left
// by a kill is known for what it is and cleared by whoever clears that
// folder.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

namespace WholeFile {

class Writer {
public:
    // A link in the target's place is followed: the file it leads to is
    // replaced and the link stays.
    explicit Writer(const QString& target);
    // A writer that did not commit leaves nothing behind.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Makes the temporary file. Empty when it is open for writing, else the
    // system's reason (an existing target that may not be written is
    // refused, as its folder may still allow the rename).
    QString open();
    // Where the new bytes go until commit.
    QIODevice& device() { return m_file; }
    // What was buffered goes to the disk (a write that fails there, on a
    // full disk, is seen only now), and only then does the file take the
    // target's place. Empty when it did, else the system's reason; the
    // temporary file is gone then.
    QString commit();
    // The target as written: links followed.
    QString target() const { return m_target; }

private:
    void abandon();
    // Gives the file without a name a temporary one; 0 or the error number.
    int nameUnnamed();

    QString m_target;
    QByteArray m_temporary; // empty while the file has no name
    QFile m_file;
    int m_fd = -1;
};

// Copies the regular file `source` over `target` as above (a pipe or a
// device is refused rather than waited on). Empty on success, else the
// reason ("No space left on device", "it is not a regular file"). With
// `keepGoing`, asked before each megabyte, a copy it answers false to ends
// there, leaving nothing behind (the reason is the system's "Operation
// canceled").
QString copy(const QString& source, const QString& target, const std::function<bool()>& keepGoing = {});

} // namespace WholeFile
