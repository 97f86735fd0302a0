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
// another tool, or never given one) is known by its bytes: the identity made
// from their SHA-256 (identityOfBytes), which nothing but the photographer's
// Save changes, and the Save writes the identity in. A backup put back, the
// file moved, renamed, given other permissions or seen on another device
// number is the same album; another album copied over it is another album;
// two files of the same bytes are two copies of one album. Which file on
// disk it is (hintOf: its device and number with its time of making, or of
// its last change where the disk keeps none) is kept beside a record to
// tell which of two such copies the record was made from, never as proof of
// the album: a number alone proves nothing (a file deleted frees it for
// the next file made), and a file made after the record is never the file
// it was made from. This version's Save makes a new file in the old one's
// place; SavedFileLine keeps which files follow one another so.
//
// Every look at a file here opens it without waiting (a named pipe is no
// album file) and judges the file it opened.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QXmlStreamReader;

namespace ProjectFileIdentity {

struct Held {
    bool read = false;     // the file was there and an album element was found
    QString identity;      // empty: none
    qint64 galvoAlbumId = -1;
    // The identity the album is known by: the one it holds, else the one
    // made from the file's bytes (identityOfBytes); empty when not read.
    QString knownBy;
};

// Reads the file's album element, and its bytes when it holds no identity;
// never throws. A path that leads to no regular file is not read.
Held of(const QString& path);
// The album element of the document `xml` reads, read up to its start (the
// reader then stands on it); knownBy is the identity it holds (empty: none,
// for the caller to make from the bytes).
Held albumElementIn(QXmlStreamReader& xml);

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
// Tests: what onDisk() answers in place of the system (another device
// number, a disk that keeps no time of a file's making); empty: the system.
void setOnDiskForTests(std::function<std::optional<OnDisk>(int fd)> seam);
// What the system answers, whatever a test put in its place (for a test
// that stands in for one file alone).
std::optional<OnDisk> systemOnDisk(int fd);

// The identity an album whose file holds none is known by: made from the
// file's bytes alone.
QString identityOfBytes(QByteArrayView bytes);
// The same, from the SHA-256 of those bytes (32 bytes).
QString identityOfDigest(const QByteArray& sha256);

// Which file on disk the regular file at `path` is ("device:inode:b" and
// the time of its making, or ":c" and the time of its last change of
// status), as a hint kept beside a record; empty when it is no regular
// file, cannot be opened or lies where numbers prove nothing (onDisk).
QString hintOf(const QString& path);
// The same, of what onDisk() gave.
QString hintOf(const std::optional<OnDisk>& file);
// The hint is one that can prove a file (an earlier version kept only
// "device:inode", which a file deleted hands on to the next one made).
bool isProof(const QString& hint);

// The two paths lead to one file: the same path once resolved (pathKey), or
// the same file on disk (a hard link). This is the one rule every record
// and hand-over that compares files asks.
bool sameFile(const QString& a, const QString& b);

// The text records kept by a file's path name it by: the path resolved
// (through a linked folder or file, a "..", a relative path), or, for a
// file that is not there, its resolved folder and its name; empty for an
// empty path. Two ways to one file give one text.
QString pathKey(const QString& path);

// A record of work for an album, as it names the album and its file.
struct Recorded {
    QString album; // the identity it was made for
    QString from;  // the project file it was made from; empty: the record does not say
    QString hint;  // hintOf that file when the record was made; empty: not known
};

// What a record is to the album of identity `album` open from `file`:
enum class Whose {
    // Made from this file: from this path, and nothing tells that the file
    // here is another since (it is the file the record was made from, one
    // this version's Save wrote in its place, or the record or the disk
    // keeps no proof of which file it was); or a record that names no file,
    // of this album. Also what the photographer said of a file not proven.
    ThisFile,
    // Made from this path for this album, but the file here is not the one
    // it was made from, nor one this version's Save wrote in its place: a
    // backup put back, another copy of the album moved or copied there.
    PutInPlace,
    // Made from this path for another album than the one open: the file's
    // bytes changed outside this version's Save (a save of an earlier
    // version or another tool, which wrote no identity), or another album
    // was put in its place.
    OtherAlbumHere,
    // Made from another path that no longer holds the album, and this file
    // is proven the file it was made from, moved here (or the photographer
    // said it is that album's).
    MovedHere,
    // This file is proven the file it was made from, moved here, and the
    // path it was made from holds the album too (a copy put there since).
    BothThere,
    // Made from another path that no longer holds the album (gone, out of
    // reach, another album there), and nothing proves this file that one:
    // this file may be a copy of it.
    CopyOf,
    // Made from another file that holds the album still: that file's.
    AnotherCopys,
    // Another album's, or one the photographer said this file is not.
    OtherAlbum,
};
Whose whose(const QString& file, const QString& album, const Recorded& record);

// How the photographer's word on a record names the file at `path`: which
// file it is (its hint when it has one that proves it, else its path) and
// the album it is known by ("<file>|<identity>"); empty when it is not read.
QString fileKey(const QString& path);

// Work recorded for the album of `identity` from the file `recordedFrom`
// (empty: the record did not say) is the work of the album of that identity
// open from `file`: it was recorded from this very path (the file there may
// have been put back from a backup, or be seen on another device number), or
// the file it was recorded from is no longer known by that identity (gone,
// out of reach, another album now) and `file` is proven that very file moved
// here (`recordedHint`, hintOf when recorded, names it): whose() is
// ThisFile, PutInPlace or MovedHere. Any other file of that identity is
// another copy of the album, and the work is not its own (copyOfRecorded
// tells such a case).
bool isRecordedFrom(const QString& file, const QString& identity, const QString& recordedFrom,
                    const QString& recordedHint = QString());

// Work recorded for the album of `identity` from `recordedFrom` is neither
// `file`'s (isRecordedFrom) nor held by another file now: the file it was
// recorded from is not there, cannot be read, or holds another album, and
// `file` is another copy of that album. Such work is asked about, never
// taken over or settled unasked.
bool copyOfRecorded(const QString& file, const QString& identity, const QString& recordedFrom,
                    const QString& recordedHint = QString());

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
