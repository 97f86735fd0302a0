#pragma once
// A store read as a whole (the preferences and the secrets kept apart, the
// supplier catalogue, the blog tool's preferences, the records of unanswered
// work, of used-images exports and of Pindral sends, settings.conf): read
// only when it is a regular file of at most kLargestStore bytes holding
// UTF-8 text (anything else would be rewritten wrongly by the next save, or
// cost more memory than any real settings file), and moved aside, never
// written over, when it is not.
//
// A store decides what the program removes, which service it talks to and
// what it sends, so it is read only when the user wrote it: a file of the
// user's own, that no other user can write (its mode gives others no
// writing and the group none unless the group is the user's alone, or the
// folder that holds it is private to the user and the file has no second
// name, a hard link, that others may reach) and that is reached through
// no link another user made, its folder neither (the program's folder
// stands in a configuration folder other users may write in). What is
// judged is the file opened and the folder it lies in, whatever links of
// the user's led there. One that fails is not read and is set aside like
// an unreadable one; one in a folder another user's link led to is left as
// it is (it and its folder are no store of the program's).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct stat;

namespace StoreFileRead {

// The largest settings file read: some eight times the largest real one
// (the supplier catalogue, about 1 MB). Reading one takes about seven times
// its size in memory, so one at the limit costs the start about 55 MB.
inline constexpr qint64 kLargestStore = qint64(8) << 20;

struct Contents {
    std::optional<QString> text; // none when the file could not be read
    QString problem;             // why not, for the user
    // True when the file is there but its content cannot be used: its bytes
    // are no UTF-8 text, or more than kLargestStore, or it is not the
    // user's to trust (below). The case where setting it aside saves the
    // user's file from a rewrite and the next start from the same fault;
    // not so a file untrusted on a disk that keeps no owners, where any
    // file made in its place would be no better (`problem` then says so).
    bool unusable = false;
    // True when it was refused for who may have written it: another user's
    // file, one other users can write, or a link another user made
    // (`problem` says which). Nothing of it was read.
    bool untrusted = false;
    QByteArray bytes; // as read, when they were
};

// How the bytes are read.
enum class Bytes {
    // UTF-8 only: the program's own stores, which it writes back.
    Utf8,
    // UTF-8 where they are, and every other byte as the Latin-1 character of
    // that number: another program's file (the blog tool's preferences),
    // which older versions of it, or a person, may have written in a
    // one-byte encoding. Such a file is never unusable for its bytes.
    Utf8OrLatin1,
};

// Who may have written a file that is read.
enum class Writers {
    // The user alone (see above): every store that decides what is
    // removed, which service is reached, what is sent or run.
    UserOnly,
    // Anyone: the supplier catalogue, which decides none of these and which
    // a team may keep in a folder all of them write.
    Anyone,
};

// The whole file: a pipe, a device or a folder is refused at once, and so is
// a file that is not the user's to trust or is larger than kLargestStore
// (before a byte of it is read) or, read as Utf8, whose bytes are not valid
// UTF-8 (an incomplete character at the very end included).
Contents read(const QString& path, Bytes bytes = Bytes::Utf8, Writers writers = Writers::UserOnly);

// Why the folder at `folder` is not reached as a store's folder is: "it is
// a link another user made" or "it is reached through a link another user
// made"; empty when no such link leads there (or nothing is there).
QString whyFolderNotReached(const QString& folder);

// Why a store's file cannot be trusted, empty when it can: `file` as fstat
// gives it for the file opened, `folder` for the folder that holds that
// file (opened, not looked up again by name). Said as "it belongs to
// another user", "other users can write it", or, where the system cannot
// tell who is in the group that may write it, so.
QString whyNotTrusted(const struct stat& folder, const struct stat& file);

// The bytes as UTF-8 text, whole: none when any of them is no UTF-8, an
// incomplete character at the very end included.
std::optional<QString> utf8Text(QByteArrayView bytes);

// The bytes as text: UTF-8 where they are, and every other byte as the
// Latin-1 character of that number (Bytes::Utf8OrLatin1). With `starts`,
// it receives for each character of the text the place of the byte it
// begins at, and then the number of bytes.
QString utf8OrLatin1(QByteArrayView bytes, QList<qsizetype>* starts = nullptr);

// Why a file of this many bytes is not read ("it has 1,024.0 MB, more than
// the 8 MB a settings file can have"), or empty text when it is read; with
// wouldHave, said of bytes about to be written ("it would have …").
QString sizeProblem(qint64 bytes, bool wouldHave = false);

// Why these bytes, as a settings file, would not be read (too many of them,
// or no UTF-8 text: the rule read() holds), said of bytes about to be
// written; empty text when they would. Every store's save asks it first
// (StoreFileWrite::replaceStore), so whatever a store writes its next read
// takes.
QString problemOfWritten(QByteArrayView bytes);

// Renames the file to "<name>-unreadable<ext>" in its folder, or
// "<name>-unreadable-2<ext>" and on when that is taken, within the folder
// as opened once and never over a name taken meanwhile. Gives the new path,
// or empty text with the reason in `problem`. Another user's file is moved
// only out of a folder of the user's own that no one else can write in: in
// a folder shared with others it is theirs, and stays.
QString setAside(const QString& path, QString* problem);
// A test's hook: called with each new path setAside is about to try, just
// before it renames (where a file may come under that name meanwhile).
// None by default.
void setBeforeSetAsideRename(std::function<void(const QString& newPath)> hook);

// Tells the photographer `text` once in this run: a store that could be
// neither read nor set aside is met again by every later read.
void tellOnce(const QString& text);

} // namespace StoreFileRead
