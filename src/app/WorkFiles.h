#pragma once
// The files the program makes only on its way to an output: the temporary
// file a print, a PDF or a copy is written through until it takes its
// place, and the marked JPEG that waits for its page in the PDF. They are
// the program's to remove, and only once the process that made them is
// known to have ended, so every one is recorded as it is made, by its path
// (and, for a name that is not unique to the process, by the size, last
// write and content digest of the finished file), and struck off as it goes
// or becomes the output.
//
// The record of a process lives in the program folder ("work/"), one file
// per process, held locked while the process lives (a kill lets the lock go
// with the process; where the folder's file system has no locks, the
// process's id, start and machine tell). What a process left outstanding
// goes at a later start: only the files its record names, only while each
// is still the regular file it made (a link, a folder, a file of another
// owner or one written since stays; a shared name's file also only while
// its bytes are the ones made), and a file whose disk is not there
// keeps its entry for the start after; a folder it recorded making goes
// after its files, only while it is still that folder and empty. A record names a file by its folder
// with every link resolved, and no link is followed on the way to it when
// it is removed: a link put in the folder's place leads to nothing the
// record knows. A path that holds a NUL or a "." or ".." part is no entry. No name, however much it looks like
// the program's own, and no age ever makes a file go.
//
// Until a process opens its record on disk (tests of other parts), the
// record is kept in memory only.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace WorkFiles {

// What a finished file is known by: its size and its last write, as finely
// as its file system keeps them.
struct Stamp {
    qint64 size = -1;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};
// The stamp of an open regular file; nothing for another kind or a failure.
std::optional<Stamp> stampOf(int fd);

// Records `path`, a name unique to this process (a temporary name with
// random letters), before the name is made.
void made(const QString& path);
// Records `path`, a folder this process has just made (an output folder a
// run made on its way to its files), by the folder it is now: it goes only
// while it is still that folder and empty, so whatever was put in it keeps
// it. Nothing is recorded when the folder is not there.
void madeFolder(const QString& path);
// Records `path`, a name another may use too, as the finished file of
// `stamp` whose bytes have the SHA-256 `digest` (ContentDigest), before the
// file takes that name. After a crash it goes only while it still holds
// those bytes; one recorded without a digest stays.
void made(const QString& path, const Stamp& stamp, const QByteArray& digest = {});
// Makes `folder` and every missing folder above it, recording each one it
// makes (madeFolder) and adding it to `made`, outermost first. Empty when
// the folder is there afterwards, else the system's reason.
QString makeFolders(const QString& folder, QStringList& made);
// Removes the folders of `made` (outermost first) that nothing was put in,
// the innermost first, as remove does; the folders removed.
QStringList removeEmptyFolders(const QStringList& made);
// Strikes `path` off: it went, or it became an output.
void gone(const QString& path);
// Removes `path` when this process recorded it and it is still the file
// recorded (a folder: still the folder made, and empty), and strikes it
// off; a folder that holds anything stays, struck off. True when it is gone
// afterwards.
bool remove(const QString& path);
// The paths this process recorded and has not struck off, in order.
QStringList outstanding();

// Keeps this process's record on disk in `folder` (made private when
// missing), locked, with what is outstanding so far; a record opened before
// is removed, what it held going on in the new one. False when it could not
// be made: the record is then kept in memory only.
bool open(const QString& folder);
// Ends the record on disk as a process that ends well does: its file goes
// when nothing is outstanding, else it stays, unlocked, for a later start.
void close();
// Ends the record on disk as a kill would: the lock goes, the file stays as
// it stands, the memory is emptied (a test's "killed" process).
void abandon();
// The file of the record on disk; empty when none is open.
QString recordFile();

// The folder at the absolute path `folder` (in the file system's
// encoding), opened as a place to look in (O_PATH) with no link followed on
// any part of the way: the *at calls on it reach only what lies there. -1
// with errno set when a part is missing, a link or no folder.
int openFolderWithoutLinks(const QByteArray& folder);

// "<program folder>/work".
QString folderIn(const QString& programFolder);

// Removes what the records in `folder` of processes that have ended name,
// as described above; a record is removed once nothing of it is left. The
// number of files removed.
int clearEnded(const QString& folder);
// The same on a thread of its own, so a slow or gone disk never holds the
// start (values only); tests wait with wait().
struct Clearing {
    std::function<void()> wait;
};
Clearing clearEndedAside(const QString& folder);

} // namespace WorkFiles
