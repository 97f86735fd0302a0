#pragma once
// Spreads of an album that a gallery run sent to a gallery and whose answer
// never said what became of them (lost, cut, the service's error, a page, a
// garbled text, a Cancel while it was awaited, the program ended while it
// was awaited): they may be in that gallery already, so the next Upload of
// the album there asks before it sends them again. Beside them the record
// keeps the spreads the service took while it stands: a run adds to them,
// a run of some spreads included, and never forgets one.
//
// Each spread is known by its number and by the picture it sent (the
// digest of the file's bytes, GallerySpreadExport::digestOf), so the next
// Upload can tell whether the album's spreads are still those the record
// describes (GalleryPicturesNow) before it offers to send some by number.
// A record an earlier version wrote knows the numbers alone. A run from
// another file of the album to the same place (a copy, a Save As under its
// name) is noted in the record (LookUp::sentSince): what did not go from
// this file may be there from that one, so the numbers no longer say.
//
// Each spread is recorded before it is sent (in the records of unanswered
// work, UnansweredRecords.h, kind "gallery": on the disk when the call
// returns) and its answer settles it: taken, it goes; not taken, it goes
// unless an earlier run had left it; untold, it stays. So closing the
// gallery window, a Cancel that closes it, a kill, a log-out or a crash
// while an answer is awaited, and a new start, forget none.
//
// An album is known by its identity (the one its file carries, or the one
// made from the bytes of a file that holds none) and the project file it was
// uploaded from: two files of one identity (a file-manager copy and its
// original) each keep their own spreads (ProjectFileIdentity::isRecordedFrom),
// a moved or renamed file takes its records with it (adopt), and the spreads
// of another file of the album, there or not, are asked about from any
// other copy, never taken over by it (lookUp). A record that
// names no file (an earlier version's) is the identity's, whichever file
// holds it; records an earlier version kept in the preference store knew
// the album by its project file and are matched so. A place is what the
// panel uploads to: the service, the account and the gallery, as one text.
// Only values are kept; any thread may call.
//
// `projectFile` below is the album's project file as it is open now (empty
// for an album never saved). A record names the file that path leads to,
// its links followed: an album opened through a link is known by the file
// behind it, and the link pointed later at another copy of the album leads
// to another copy. (An earlier version's record names the path as opened.)
#include "model/ProjectFileIdentity.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace GalleryUnansweredSpreads {

// The spreads (from 0) that may be in the gallery at `place`, for the album
// of identity `album` uploaded from `projectFile` (or an earlier version's
// record of `projectFile`). Asked after adopt.
QList<int> spreads(const QString& album, const QString& projectFile, const QString& place);
// The spreads (from 0) the runs to `place` saw the service take since the
// one that left a spread untold, kept beside those that may be there until a
// run has ended with none left untold: what went, what may have, and so
// what did not.
QList<int> went(const QString& album, const QString& projectFile, const QString& place);

// Some spread is recorded for the album of identity `album`.
bool namesAlbum(const QString& album);

// An album no album file holds: never saved, or given an identity its file
// cannot be known by (one on a memory card that holds none). Its identity
// lives in memory (and in its autosave copy) only, so a record made for it
// can be asked about only while that album is open or a save writes the
// identity; once it has gone without a save, the record is told once and
// goes (forgetHeldByNoFile). What the record keeps to tell it by:
struct HeldByNoFile {
    QString albumName;
    QString gallery; // as the panel lists it
};

// The spread a run is about to send.
struct Sending {
    int spread = -1;    // from 0
    QString picture;    // the digest of the file sent (GallerySpreadExport::digestOf)
    // The run sends nothing before it (its first spread, or the first it
    // could make): the run is counted, and the album's spread count and the
    // picture size are the run's from now.
    bool firstOfRun = false;
    int albumSpreads = 0; // the album's spread count as the run sends it
    QString size;         // the picture size chosen for the run
};

// Before the spread is sent: it is recorded as one that may be in the
// gallery, unless the record knows it went up with that very picture.
// False, with the reason in `problem`, when the record could not be
// written: the spread is not sent then. `before` tells whether it was
// recorded already (by an earlier run), for `answered`. What earlier runs
// took stays. `heldByNoFile`: no album file holds the album (a record made
// now says so).
bool sending(const QString& album, const QString& projectFile, const QString& place, const Sending& sent,
             bool* before, QString* problem, const std::optional<HeldByNoFile>& heldByNoFile = std::nullopt);

// What the spread's answer told: the service took it, it did nothing with
// it, or the answer did not say. `picture`: the digest of what was sent.
enum class Told { Taken, NotTaken, Untold };
void answered(const QString& album, const QString& projectFile, const QString& place, int spread,
              const QString& picture, Told told, bool recordedBefore);

// The run to `place` has ended: when no spread of it is left untold, what
// it took is no longer kept either.
void runEnded(const QString& album, const QString& projectFile, const QString& place);

// Before an upload (lookUp, off the window's thread): the records an
// earlier version kept for the project file become the album's, and so do
// the album's records uploaded from another file that is this one (another
// path to it) or no longer holds the album while this file is that very
// file moved here. The records of another file that still holds the
// identity stay that file's.
void adopt(const QString& album, const QString& projectFile);

// What the Upload of the album from `projectFile` to `place` asks about,
// looked up off the window's thread (it reads album files): adopt first,
// then spreads and went, and the spreads other files of the album sent
// there that this file cannot claim: the file sent from holds the album
// still (this file is another copy of it, a file-manager copy or a Save As
// under its name), or neither this file nor one holding the album now can
// claim them (the file sent from is gone, cannot be read, or holds another
// album, and this file is not that very file moved here: this file may be
// a copy of it). Those stay the other file's, whatever the Upload does.
struct Elsewhere {
    QString sentFrom;
    QList<int> spreads; // from 0: may be there
    QList<int> went;    // from 0: what the service took from it
    int albumSpreads = 0; // that file's spread count at its last run; 0: not known
    // Where that file is: it holds the album too, or why it does not claim
    // them now.
    enum class Why { HoldsItToo, Gone, OutOfReach, HoldsAnother } why = Why::Gone;
};
struct LookUp {
    QList<int> spreads;
    QList<int> went;
    // The digest of the picture sent for each of `spreads` and `went`; a
    // spread without one was recorded by an earlier version.
    QHash<int, QString> pictures;
    // How many runs sent spreads into the record; the album's spread count
    // and the picture size at the last of them (0 and empty: not known).
    int runs = 0;
    int albumSpreads = 0;
    QString size;
    // Other files of the album (a copy, a Save As under its name) whose
    // runs sent spreads to the place since this file's record was made:
    // the record's numbers no longer say what is there.
    QStringList sentSince;
    QList<Elsewhere> elsewhere;
    // `projectFile` is known by `album` (it holds it, or holds none and its
    // bytes give it); false for an album never saved, whose records are
    // then made as held by no file.
    bool heldByItsFile = false;
};
LookUp lookUp(const QString& album, const QString& projectFile, const QString& place);

// Before an upload, beside lookUp (off the window's thread: it reads album
// files): the records of `place` that may be this album's though Folvane
// cannot prove it (ProjectFileIdentity::whose), which the photographer is
// asked about before anything goes: made from this very path for another
// album (the file changed outside this version's Save: a save of an
// earlier version or of another program, or another file put in its
// place), or made for this album from another file that holds it still
// while this one is proven the file the upload was sent from, moved here.
// A record made from this path for another album that the photographer
// said is this file's album comes too (whose ThisFile): the album takes
// that identity again, unasked, as its file does not hold it until a save.
struct Unproven {
    ProjectFileIdentity::Recorded record;
    ProjectFileIdentity::Whose whose = ProjectFileIdentity::Whose::OtherAlbumHere;
    QList<int> spreads; // from 0: may be there
    QList<int> went;    // from 0: went up
    QDateTime made;     // when the record was made; invalid: not known
};
QList<Unproven> unproven(const QString& album, const QString& projectFile, const QString& place);

// A save wrote the album of identity `album` into `projectFile`: its
// records made while no file held it are that file's from now on (those
// that named no file name it).
void albumWritten(const QString& album, const QString& projectFile);

// The records made while no album file held their album, other than those
// `keep` keeps (the album open now, an autosave copy that holds it), go:
// each spread that may be in a gallery, as the photographer is told it.
struct Forgotten {
    QString sentFrom; // the file uploaded from; empty: the album was never saved
    QString place;
    HeldByNoFile album;
    QList<int> spreads; // from 0
};
QList<Forgotten> forgetHeldByNoFile(const std::function<bool(const QString& album, const QString& sentFrom)>& keep);

// Forgets everything, on the disk too (tests).
void clear();

} // namespace GalleryUnansweredSpreads
