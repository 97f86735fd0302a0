#pragma once
// What an album file on disk says of whose it is, read without opening the
// album: the identity its album element carries and the proofing album it
// is linked to. The proofing panel asks it of the file an upload was sent
// from (is it still there, and still that album?) and of the albums the
// program knows (which of the service's albums a file here is linked to).
//
// It also holds the one rule by which work recorded for an album (a proofing
// insert, the copies of an export) is told to be the work of the album file
// open now: two files may hold one identity (a copy made with the file
// manager), and each keeps what was recorded from it.
//
// A file that holds no identity (one saved by an earlier version, written by
// another tool, or never given one) is known by the file itself: its device,
// its inode and the time it was made (OnDisk), as the program read it. The
// identity made from these is the same at every opening while that file is
// there, is another for a copy of it, and becomes the file's own when the
// photographer next saves the album (the save writes it). On a memory card,
// which numbers its files anew at each mounting, the file proves nothing
// beyond the run that read it: such an album is given an identity of its
// own, as an album never saved is, which its next save writes.
#include <QString>

#include <optional>

namespace ProjectFileIdentity {

struct Held {
    bool read = false;     // the file was there and an album element was found
    QString identity;      // empty: none
    qint64 galvoAlbumId = -1;
    // The identity the album is known by: the one it holds, else the one
    // made from the file read (identityOf); empty when not read.
    QString knownBy;
};

// Reads the file's album element only; never throws.
Held of(const QString& path);

// The identity text as a file holds it, when it is one of Folvane's (a
// short text of letters, digits and hyphens); otherwise empty.
QString checked(const QString& text);

// A file as the system knows it: which file it is on which disk, and when
// it was made where the file system keeps that (else its last change of
// status, which a write, a rename, a new link or a change of permissions
// moves).
struct OnDisk {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool born = false; // the time is the file's making, not its last change
    bool operator==(const OnDisk&) const = default;
};
// The file open on `fd` (a regular file), or none; none too on a file system
// that numbers its files anew at each mounting (a FAT or exFAT card, FUSE),
// where another file may show this one's number and time after a mounting.
std::optional<OnDisk> onDisk(int fd);

// The identity an album whose file holds none is known by: made from the
// file alone, never given to another file.
QString identityOf(const OnDisk& file);

// The two paths lead to one file: the same path once resolved (pathKey), or
// the same file on disk (a hard link). This is the one rule every record
// and hand-over that compares files asks.
bool sameFile(const QString& a, const QString& b);

// The text records kept by a file's path name it by: the path resolved
// (through a linked folder or file, a "..", a relative path), or, for a
// file that is not there, its resolved folder and its name; empty for an
// empty path. Two ways to one file give one text.
QString pathKey(const QString& path);

// Work recorded for the album of `identity` from the file `recordedFrom`
// (empty: the record did not say) is the work of the album of that identity
// open from `file`: it was recorded from this very file, or the file it was
// recorded from is no longer known by that identity (it is gone, or moved
// here, or holds another album now). A file that holds no identity is known
// by the one made from it: a Save As copy under the album's name, which
// takes that identity with it, leaves the original's work the original's.
bool isRecordedFrom(const QString& file, const QString& identity, const QString& recordedFrom);

// Another file than `file` is known by `identity`: the file `recordedFrom`,
// still there with that identity (the original of a file-manager copy, or
// the copy of the original).
bool anotherFileHoldsIt(const QString& file, const QString& identity, const QString& recordedFrom);

// The file at `path` is there, was read, and is known by `identity` (the one
// it holds, or the one made from it when it holds none).
bool knownBy(const QString& path, const QString& identity);

// What the file at `path` holds cannot be told now, though it may be as it
// was saved: it is there and cannot be opened, or the folder it lay in is
// gone (a card taken out, a drive unplugged). A file gone from a folder that
// is there was deleted or moved.
bool outOfReach(const QString& path);

// The file a record of the album of `identity` was made from is there and is
// known by another identity (another album now, or one that holds none and
// is known by none, as on a memory card): the record is no longer its. A
// file that is gone, or cannot be read, may still be the album's (moved, or
// out of reach): false.
bool holdsAnother(const QString& recordedFrom, const QString& identity);

} // namespace ProjectFileIdentity
