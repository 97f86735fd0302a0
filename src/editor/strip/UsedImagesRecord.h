#pragma once
// What the used-images export has put into its folders. Each copy it makes
// is recorded as the content it wrote (a SHA-256 digest of its bytes, and
// its size as a quick first check) and the album it was made for, so a
// later export of that album replaces or removes only a file that still
// holds exactly that content: a person's file beside it, a file a person
// put in its place or edited since (also one of the same length whose time
// was kept), a link, and the copies of another album of the same name
// exported into the same folder are never its own. Nothing is known by a
// name, a size or a time alone: a card mounted again (new inode numbers,
// or every time moved by an hour under another time zone) still holds the
// program's copies, and a copy of an earlier version's record, which kept
// only size and time, can never be proven the program's and is kept.
//
// The record is one small file in the program's own folder; an export
// folder is known by its path with its links followed, and its entries
// outlive the folder's absence (a card taken out comes back). An album is
// known by the identity its file carries, so a moved or renamed album finds
// its copies; an earlier version knew it by its project file's path, and
// such entries are the album's when that path is its file's.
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
    bool provable() const { return !digest.isEmpty(); }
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
        Same,    // the very content made (known only with a digest)
        Unknown, // it could not be told: no digest, or the file not read
    } standing = Unknown;
    std::optional<Node> node; // the regular file there, if one is
    QString problem;          // for Unknown of a file not read: why
    bool cancelled = false;   // the reading was asked to stop
};
// With `deep` false only what the system tells without reading (its kind
// and size): Same is then never given, and a file of the right size is
// Unknown. With `deep` its bytes are read (never through a link), asking
// `keepGoing` before each megabyte.
Check check(const HeldFolder& folder, const Made& made, bool deep, const std::function<bool()>& keepGoing = {});

// The record's file: in the program's folder; empty when it has none.
QString recordFile();
// The key of an export folder in the record (its path, links followed).
QString folderKey(const QString& folder);
// How an earlier version's record named an album: its project file, links
// followed. Today's records name it by its identity.
QString albumKey(const QString& projectFile);

// What the record holds for the folder (nothing when the record is missing
// or cannot be read; one whose content is no record is set aside).
QList<Made> madeIn(const QString& recordFile, const QString& key);
// Replaces what the record holds for the folder (an empty list drops it);
// the rest stays, the entries of folders not there now (a card taken out)
// too, unless the record grows past some 2 MB: then they go first. False
// when the record could not be written, or could not be read (then it is
// left as it is), with the reason in `problem`.
bool setMadeIn(const QString& recordFile, const QString& key, const QList<Made>& made, QString* problem = nullptr);

} // namespace UsedImagesRecord
