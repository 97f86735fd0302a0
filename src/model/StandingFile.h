#pragma once
// What stands at an album's place when a save is about to write the album
// there: the file this album last read or wrote at that path, nothing (the
// file deleted, moved or renamed away), or another file put there since (the
// album's own file moved away in the file manager and another album's file
// moved or copied to its name, a backup put back). A save writes over the
// first two as ever, and over another file only once the photographer has
// said so (FolvaneProject::save asks): that file may be the only one of its
// album.
//
// The file itself is judged, opened without waiting and looked at through
// what was opened: which file on disk it is (ProjectFileIdentity::hintOf)
// settles the file last read or written with one look; only another file,
// or one on a disk whose numbers prove nothing (a memory card), is read,
// once and whole, and then its bytes and the album they hold decide. A file
// of the very bytes last read or written there loses nothing when written
// over; one of this album with other bytes (a backup of an earlier state, a
// copy saved elsewhere and put here) would lose them, and is asked about.
#include <QString>

namespace StandingFile {

// What an album knows of the file it last read or wrote at its path.
struct Known {
    QString hint;  // ProjectFileIdentity::hintOf that file then; empty: not known
    QString bytes; // ProjectFileIdentity::identityOfBytes of its bytes then; empty: not known
    QString album; // the identity the album is known by; empty: none
};

enum class Is {
    TheFileKnown,      // the file last read or written there
    Nothing,           // no file stands there
    NoRegularFile,     // a folder, a pipe or a device: no file to judge (the write meets it)
    TheSameBytes,      // another file of the very bytes last read or written there
    ThisAlbumElse,     // another file of this album with other bytes
    AnotherAlbum,      // a file of another album (another identity)
    AnAlbumNotTold,    // an album holding no identity, of other bytes: not shown to be this one
    NoAlbum,           // a file that holds no album
    Unreadable,        // a file that cannot be read whole (`why` says why)
};

struct Verdict {
    Is is = Is::TheFileKnown;
    int spreads = -1; // the spreads of the album it holds; -1: not counted
    QString why;      // Unreadable: the cause in words
    // A save may write there unasked: nothing is lost that the album did
    // not read or write there itself.
    bool mayWrite() const
    {
        return is == Is::TheFileKnown || is == Is::Nothing || is == Is::NoRegularFile || is == Is::TheSameBytes;
    }
};

// The file at `path` against what the album knows of the one it last read
// or wrote there. Never throws; memory short for reading it leaves it
// unreadable.
Verdict judge(const QString& path, const Known& known);

// What a file not to be written over unasked holds, as the question names
// it: "it holds another album, of 2 spreads".
QString whatItHolds(const Verdict& verdict);

// The identity of the bytes of the regular file at `path`
// (ProjectFileIdentity::identityOfBytes); empty when it cannot be read whole.
QString bytesIdentityOf(const QString& path);

} // namespace StandingFile
