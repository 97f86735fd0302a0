#pragma once
// What the used-images export has put into its folders. Each copy it makes
// is recorded as the file it made (its device, inode and last change of
// status as it stood once in place, HeldFolder::Stamp), the content it
// wrote (a SHA-256 digest of its bytes, and its size as a quick first check)
// and the album it was made for, so a later export of that album replaces
// or removes only that very file, untouched since and still holding exactly
// that content: a person's file beside it, a file a person put in its place
// or edited since (also one of the same length whose time was kept), a
// link, a folder mounted over the export folder (the photos' own folder
// holding the same bytes), and the copies of another album of the same
// name exported into the same folder are never its own. Bytes alone prove
// nothing: a copy that is no longer the file made (a card mounted again
// gives its files other inode numbers) is kept, and so is a copy of an
// earlier version's record, which kept only its bytes, or only size and
// time.
//
// The record decides what is removed, so it is trusted only where the
// system says who wrote it: kept on a file system that keeps no owners (a
// FAT card), anyone who can write the card could have written it, and no
// entry of it proves a copy the program's.
//
// The record is one small file in the program's own folder; an export
// folder is known by its path with its links followed, and its entries
// outlive the folder's absence (a card taken out comes back). An album is
// known by its identity (FolvaneProject::identity) and the project file
// the copy was made from, so a moved or renamed album finds its copies and
// two files of one identity (a file-manager copy) each keep their own
// (ProjectFileIdentity::isRecordedFrom); an earlier version knew it by its
// project file's path, and such entries are the album's when that path is
// its file's.
//
// Every look into an export folder is made by name within the folder as
// the run opened it (HeldFolder), never through a path walked again.
#include "app/HeldFolder.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace UsedImagesRecord {

// One copy as it was made.
struct Made {
    QString name; // in its folder
    // The identity of the album it was exported for; in a record of an
    // earlier version the album's project file (links resolved), or empty
    // when that version did not say.
    QString album;
    // The album's project file when the copy was made, to name the album
    // by (empty in an earlier version's record: `album` names it).
    QString albumFile;
    // How the album is named to the photographer.
    QString albumShown() const { return albumFile.isEmpty() ? album : albumFile; }
    qint64 size = 0;
    // The hex SHA-256 of the bytes written; empty in a record of an earlier
    // version, which kept only the size and the time of the last change.
    QByteArray digest;
    // The file made, as it stood once in place; none in a record of an
    // earlier version.
    std::optional<HeldFolder::Stamp> file;
    // Which file on disk albumFile was (ProjectFileIdentity::hintOf): moved
    // elsewhere, it is still that file; empty: not known.
    QString albumFileOnDisk;
    bool provable() const { return !digest.isEmpty() && file; }
    bool operator==(const Made&) const = default;
};

// A regular file as the system knows it now.
using Node = HeldFolder::Node;

// The file named `name` directly in `folder` when it is a regular file (a
// link is not followed, and answers nothing).
std::optional<Node> identify(const HeldFolder& folder, const QString& name);
// The file a path leads to, links followed.
std::optional<Node> identifyFollowing(const QString& path);

// What stands under a copy's name now.
struct Check {
    enum Standing {
        Gone,    // nothing stands there
        Changed, // something else: another kind of thing, other bytes
        Same,    // the very file made, untouched, holding the content made
        Unknown, // it could not be told: no digest, or the file not read
        // A file that is not the file made, or no longer as made (another
        // inode, its status changed since), of the copy's size (and, read,
        // with its bytes): whatever it holds, it is not proven the
        // program's.
        NotMade,
    } standing = Unknown;
    std::optional<Node> node; // the regular file there, if one is
    QString problem;          // for Unknown of a file not read: why
    bool cancelled = false;   // the reading was asked to stop
};
// With `deep` false only what the system tells without reading (its kind,
// size and stamp): Same is then never given, the file made, of the right
// size, is Unknown, and any other of that size NotMade. With `deep` its
// bytes are read (never through a link), asking `keepGoing` before each
// megabyte: other bytes are Changed, the bytes made Same only in the file
// made, untouched (else NotMade; Unknown for an entry that recorded no
// file).
Check check(const HeldFolder& folder, const Made& made, bool deep, const std::function<bool()>& keepGoing = {});

// The record's file: in the program's folder; empty when it has none.
QString recordFile();
// The key of an export folder in the record (its path, links followed).
QString folderKey(const QString& folder);
// How an earlier version's record named an album: its project file, links
// followed. Today's records name it by its identity.
QString albumKey(const QString& projectFile);

// What the record holds for the folder (nothing when the record is missing
// or cannot be read; one whose content is no record is set aside). With
// `untrusted`: why none of it may prove a copy the program's (the record is
// on a file system that keeps no owners), else empty.
QList<Made> madeIn(const QString& recordFile, const QString& key, QString* untrusted = nullptr);
// Replaces, of what the record holds for the folder, the entries a run read
// (`read`, as madeIn gave them) by those it leaves (`left`, an empty list
// drops them): entries another run wrote for the folder meanwhile stay, and
// one of theirs for a name the run left as it read it stands for that name.
// The rest of the record stays, the entries of folders not there now (a
// card taken out) too, unless the record grows past some 2 MB: then they go
// first. The whole change is made under one lock. False when the record
// could not be written, or could not be read (then it is left as it is),
// with the reason in `problem`.
bool updateMadeIn(const QString& recordFile, const QString& key, const QList<Made>& read, const QList<Made>& left,
                  QString* problem = nullptr);
// Replaces what the record holds for the folder by what `edit` makes of
// it, as it stands now, under the lock every read and change takes.
bool changeMadeIn(const QString& recordFile, const QString& key,
                  const std::function<QList<Made>(const QList<Made>&)>& edit, QString* problem = nullptr);
// Replaces what the record holds for the folder whole (tests).
bool setMadeIn(const QString& recordFile, const QString& key, const QList<Made>& made, QString* problem = nullptr);

} // namespace UsedImagesRecord
