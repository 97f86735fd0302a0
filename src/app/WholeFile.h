#pragma once
// Files that replace a file of the same name only once they are whole: the
// new bytes go to a temporary file beside the target, reach the disk, and
// take the target's place at the end, so a write cut short (a full disk, a
// kill) leaves the file that was there as it was and nothing half-written
// under its name. The prints and the PDF of a zeel run, the spreads of a
// file-only gallery export, the copies of the used-images export and the
// orientation fix's copies are written so.
//
// Where the file system can, the new bytes go to a file without a name, so
// a write killed midway leaves nothing behind. Elsewhere (FAT and exFAT
// cards, network shares), and for the moment between the end of the write
// and the rename, the temporary file has the name of a settings save's
// (StoreFileWrite.h: hidden, with random letters), recorded as this
// process's work before it is made (WorkFiles.h), so one a kill left is
// removed at a later start, and no other.
//
// Nothing is written through a link: a link where the file goes is left
// as it is, and so is the file it leads to. A file replaced keeps its
// permissions, and its owner and group where the system lets the process
// give them.
#include "app/HeldFolder.h"
#include "app/WorkFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>

class Sha256;
struct stat;

namespace WholeFile {

enum class Place {
    // Takes the place of a file of that name (never of a folder or a link).
    Replace,
    // Only where nothing of that name stands: a name taken by a file or a
    // link is refused with EEXIST, at open() or, when it is taken
    // meanwhile, at commit(); a folder, as always, with EISDIR.
    New,
};

class Writer {
public:
    explicit Writer(const QString& target, Place place = Place::Replace);
    // The file `name` in a folder opened once: every step is taken by name
    // within it, so a folder swapped for a link meanwhile is never written
    // into, and nothing is replaced through it.
    Writer(const HeldFolder& folder, const QString& name, Place place = Place::Replace);
    // A writer that did not commit leaves nothing behind.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The file is only a step on the way to an output (a page waiting for
    // its PDF), not an output: it is recorded as this process's work, with
    // its size and last write, before it takes its name, so that it goes if
    // the process cannot end. Whoever removes it uses WorkFiles::remove.
    void recordAsWork() { m_work = true; }
    // Only this file may be replaced: when another one stands under the
    // name by the time the new bytes take it (or when the writer opens), it
    // is kept and the write refused (ESTALE). Nothing there is no refusal.
    void replaceOnly(const HeldFolder::Node& node) { m_replacing = node; }

    // Makes the temporary file. Empty when it is open for writing, else the
    // reason (an existing target that may not be written is refused, as its
    // folder may still allow the rename; so is a folder or a link there).
    QString open();
    // Where the new bytes go until commit.
    QIODevice& device() { return m_file; }
    // What was buffered goes to the disk (a write that fails there, on a
    // full disk, is seen only now), and only then does the file take the
    // target's place. Empty when it did, else the reason; the temporary
    // file is gone then.
    QString commit();
    // The system's error number of the last failure; 0 when there was none
    // (or the reason was no system error).
    int error() const { return m_error; }
    QString target() const { return m_target; }
    // After a commit: the file written, as it stands under its name (none
    // when another stands there by then).
    const std::optional<HeldFolder::Stamp>& made() const { return m_made; }

private:
    void abandon();
    // Gives the file without a name a temporary one; 0 or the error number.
    int nameUnnamed();
    // The file without a name takes the target's name, which must be
    // free; 0 or the error number (EEXIST: taken).
    int linkUnnamedAsTarget();
    // The named temporary file takes the target's place; 0 or the error number.
    int renameIntoPlace();
    QString failed(int error, const QString& text = QString());
    // A work file that has taken its name is recorded as it now stands.
    void restampWork(const struct stat& made);

    QString m_target;
    // Where each step is taken: a held folder's descriptor and the name in
    // it, or the working folder's stand-in and the whole path.
    int m_at;
    QByteArray m_name;
    std::optional<HeldFolder::Node> m_replacing;
    std::optional<HeldFolder::Stamp> m_made;
    Place m_place;
    bool m_work = false;
    bool m_workRecorded = false;
    WorkFiles::Stamp m_stamp; // of a work file, as recorded before it took its name
    QByteArray m_digest;      // of its bytes, likewise
    QByteArray m_temporary; // empty while the file has no name
    QByteArray m_temporaryAt; // the same, as named from m_at
    QFile m_file;
    int m_fd = -1;
    int m_error = 0;
};

// The reason given when a link stands where a file would go.
QString linkInPlaceReason();

// Copies the regular file `source` over `target` as above (a pipe or a
// device is refused rather than waited on). Empty on success, else the
// reason ("No space left on device", "it is not a regular file"). With
// `keepGoing`, asked before each megabyte, a copy it answers false to ends
// there, leaving nothing behind (the reason is the system's "Operation
// canceled"). With `written`, every byte written is added to it, so it
// holds the digest of the file that took the target's place.
QString copy(const QString& source, const QString& target, const std::function<bool()>& keepGoing = {},
             Sha256* written = nullptr);
// The same into `name` of a held folder; with `replacing`, only that file
// may be replaced (Writer::replaceOnly), and without it only a name that is
// free is taken (Place::New: a file put there meanwhile is kept, EEXIST).
// `made` receives the copy as it stands once in place (Writer::made).
QString copy(const QString& source, const HeldFolder& folder, const QString& name,
             const std::optional<HeldFolder::Node>& replacing, const std::function<bool()>& keepGoing = {},
             Sha256* written = nullptr, std::optional<HeldFolder::Stamp>* made = nullptr);

} // namespace WholeFile
