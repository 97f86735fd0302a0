#pragma once
// The autosave copy of the open album: a complete project file named after
// the album followed by " autosave.Folvane", beside the album's project file
// or on the desktop while the album has never been saved.
#include "app/HeldFolder.h"

#include <QList>
#include <QString>
#include <optional>

namespace Autosave {
// What a copy records of the album it was written for, in the attributes
// kRecordOf and kRecordName of its album element: the file name of the
// album's project file, which stands beside the copy (empty while the album
// has never been saved), and the album's name. A copy of one album is then
// never taken for another's that has the same name (a never-saved "Jones"
// on the desktop and a "Jones" saved there), and a copy that had to take a
// numbered name is still found by its album.
struct CopyRecord {
    QString of;
    QString name;
    bool operator==(const CopyRecord&) const = default;
};
inline const QString kRecordOf = QStringLiteral("autosaveOf");
inline const QString kRecordName = QStringLiteral("autosaveName");
} // namespace Autosave

// What the autosave needs of the open album and of the main window that
// shows it. The application adapts the real album to it.
class AutosaveAlbum {
public:
    virtual ~AutosaveAlbum() = default;
    virtual QString name() const = 0;
    virtual void setName(const QString& name) = 0;
    // Absolute path of the project file; empty while never saved.
    virtual QString projectFile() const = 0;
    virtual void setProjectFile(const QString& path) = 0;
    virtual bool openedAsAutoSave() const = 0;
    // For an album read from its copy: the project file the copy stands
    // for, when that file exists; else empty.
    virtual QString autoSavedParentFilePath() const = 0;
    virtual QString autoSavedPeriodicFilePath() const = 0;
    virtual void setAutoSavedPeriodicFilePath(const QString& path) = 0;
    // The album's link to its proofing album, opaque here.
    virtual QString proofingLink() const = 0;
    virtual void setProofingLink(const QString& link) = 0;
    // The main window's "counts as saved" flag.
    virtual bool savedFlag() const = 0;
    virtual void setSavedFlag(bool saved) = 0;
    // The album's ordinary save to its project file (set to the copy's path),
    // proofing sync off and no previous file, with `record` written into the
    // file and the album's name and proofing link kept. False when the file
    // could not be written (already told to the user); may throw.
    virtual bool saveCopy(const Autosave::CopyRecord& record) = 0;
};

namespace Autosave {

// "<name> autosave.Folvane", or "My New Album autosave.Folvane" without a name.
QString copyFileName(const QString& albumName);

// Where the copy of an album goes: beside its project file, or in
// `desktopFolder` when it has none.
QString copyPath(const QString& albumName, const QString& projectFile, const QString& desktopFolder);
// The copy's name in `folder` when the first is taken by a file this run
// did not write: "<name> <number> autosave.Folvane" for a number from 2
// (1: copyPath's).
QString numberedCopyPath(const QString& albumName, int number, const QString& folder);

// The record the file at `path` holds, read from its head; none for a copy
// an earlier version (or another program) wrote, and for a file that is no
// copy. A record naming anything but a file beside the copy (a path) names
// nothing.
std::optional<CopyRecord> recordOf(const QString& path);
// The record of those attributes' values.
CopyRecord checkedRecord(const QString& of, const QString& name);
// The project file the copy at `copyPath` stands for: the one its record
// names beside it, or without a record the copy's path with
// " autosave.Folvane" turned into ".Folvane"; empty when it stands for none
// (its album was never saved). Whether that file exists is not looked at.
QString savedFileOf(const QString& copyPath, const std::optional<CopyRecord>& record);
// The copies that stand for the project file at `path`, beside it, under
// its album's own name or a numbered one, newest first: those whose record
// names that file, and an earlier version's copy (no record) under the
// album's own name. A link in a copy's place is none.
struct StandingCopy {
    QString path;
    bool recorded = false; // its record names the album (not its name alone)
    HeldFolder::Node node; // the file as it was found: only it is removed
};
QList<StandingCopy> copiesStandingFor(const QString& path);
// The newest of them; empty when there is none.
QString copyStandingFor(const QString& path);

// How the home screen names a copy: the album its record names, marked as
// an unsaved copy ("Jones autosave", "My New Album autosave" for an album
// without a name); empty for a copy without a record (it is named by its
// file name, as always).
QString displayName(const QString& copyPath);

// App.autosave. With keepAlbum true (every caller) the album's name, project
// file, proofing link and the saved flag are put back on every path, also
// when the save fails or throws; only autoSavedPeriodicFilePath changes, to
// the copy written. An album opened from a copy gets no copy of its own.
// Every album, saved or never saved, has a copy of its own (beside its
// project file, or on the desktop): its copy goes on under the name it took
// while that file is still as this program last wrote it, and otherwise
// under the first name in that folder no file has (numbered from 2), so a
// copy a crash left, another album's of the same name and another program's
// stay as they are. With all 999 names taken no copy is written, and the
// photographer is told so once a run per album name and folder.
// Input/output and similar failures end it silently; others pass on after
// the album has been put back.
void writeCopy(AutosaveAlbum* album, bool keepAlbum, const QString& desktopFolder);

// After an error that nothing caught, before the program ends: the copy of
// an album with unsaved changes (saved flag off), written like writeCopy
// through the album's ordinary save, which replaces the copy whole and never
// touches the project file. An album opened from its copy has that copy
// brought up to date. True when a copy was written; never throws. The next
// opening of the album offers the copy (CheckForAutoSave).
bool writeCopyAfterCrash(AutosaveAlbum* album, const QString& desktopFolder);

// The copy an album was read from becomes that album's once the album is
// saved to its proper file: the next deleteCopy may remove it while it is
// still as it is now.
void adoptCopy(const QString& path);

// App.deleteAutoSave. Never deletes the album's own project file, nor a copy
// this run did not write (or adopt), nor one that has changed since (another
// program's, or another album's that came under the same name).
void deleteCopy(AutosaveAlbum* album, bool evenWhenNeverSaved);

} // namespace Autosave

namespace Globals {
// The path to open for `path`: its autosave copy when one exists and the
// user takes it (or `ask` is false), else `path` (after deleting the copy the
// user declined). Its copy is the newest of the copies beside it that stand
// for it (savedFileOf), under its own name or a numbered one; a copy of
// another album of the same name is not its copy. No removes the copy
// offered and every other copy whose record names the album, and the
// question says how many go. Empty when the question was withdrawn
// unanswered: nothing is to be opened, and every copy stays.
QString CheckForAutoSave(const QString& path, bool ask);
} // namespace Globals
