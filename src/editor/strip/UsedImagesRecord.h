#pragma once
// What the used-images export has put into its folders. Each copy it makes
// is recorded as the file it made (its size and the time of its last
// change; its device and inode too, which only tell while its disk stays
// mounted) and the album it was made for, so a later export of that album
// removes only a file that is still that very copy: a person's file beside
// it, a file a person put in its place or edited since, a link, and the
// copies of another album of the same name exported into the same folder
// are never its own. The record is one small
// file in the program's own folder; an export folder is known by its path
// with its links followed.
#include <QList>
#include <QString>

#include <optional>

namespace UsedImagesRecord {

// One regular file as the system knows it.
struct Made {
    QString name; // in its folder
    // The project file of the album it was exported for (links resolved);
    // empty in a record of an earlier version, which did not say.
    QString album;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changedNs = 0; // its content's last change, in ns since the epoch
    // The same content as made: its size and last change. Not its device and
    // inode, which a memory card mounted again (FAT keeps no inode numbers)
    // gives anew.
    bool sameFile(const Made& other) const { return size == other.size && changedNs == other.changedNs; }
};

// The file named `name` directly in `folder` when it is a regular file (a
// link is not followed, and answers nothing).
std::optional<Made> identify(const QString& folder, const QString& name);
// The file a path leads to, links followed.
std::optional<Made> identifyFollowing(const QString& path);

// The record's file: in the program's folder; empty when it has none.
QString recordFile();
// The key of an export folder in the record (its path, links followed).
QString folderKey(const QString& folder);
// How the record names an album: its project file, links followed.
QString albumKey(const QString& projectFile);

// What the record holds for the folder (nothing when the record is missing
// or cannot be read).
QList<Made> madeIn(const QString& recordFile, const QString& key);
// Replaces what the record holds for the folder (an empty list drops it);
// the rest stays. False when the record could not be written.
bool setMadeIn(const QString& recordFile, const QString& key, const QList<Made>& made);

} // namespace UsedImagesRecord
