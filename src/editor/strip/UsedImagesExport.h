#pragma once
// Copies the image files that an album's design uses into one folder named
// after the album followed by " Used Images". The folder may hold more than
// the program's earlier copies (a person's notes, the very photos the album
// was relinked to), so nothing is emptied first: each copy replaces only a
// copy an earlier export of the same album made and that is still as it
// made it, and once every copy is in place the earlier copies the design no
// longer uses go. A file the album names, a file a person put there or
// changed, another album's copies (two albums of one name saved in
// different folders share the folder) and a link are never removed,
// replaced or written through.
//
// The command is split so that the copying runs beside the window: prepare
// (GUI thread) checks the album and the folder and gives a plan of values;
// copyInto (any thread) does the work from the plan alone; reportText tells
// the outcome.
#include <QString>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <optional>

class FolvaneProject;
class Preferences;

namespace UsedImagesExport {
// The files the design uses, in album order: for each spread the images of
// its groups in stacking and item order, then its background image. Colour
// and text items name no file and are left out; repeats are kept.
QStringList usedFiles(const FolvaneProject& album);
// Every file the album names: its image list, every item of every group and
// every background image.
QStringList albumFiles(const FolvaneProject& album);

// Everything the copying needs, as values.
struct Plan {
    QString folder;           // the export folder; it exists
    QStringList sources;      // usedFiles of the album
    QStringList albumFiles;   // never removed from the folder
    QString recordFile;       // what earlier exports made (UsedImagesRecord)
    QString album;            // the album's identity, which its file holds
    QString albumFile;        // its project file, as an earlier version knew it (UsedImagesRecord::albumKey)
    qsizetype distinctCount() const;
};

struct Outcome {
    qsizetype done = 0;  // files the folder holds for the design after the run
    qsizetype total = 0; // distinct files the design uses
    QStringList leftOut; // one line for each file left out, with its reason
    // Other albums (of the same name, saved elsewhere) whose copies the
    // folder still holds and which were kept, each with how many: by the
    // file they were exported from (this album's own, when it is another
    // file now or was not known so beyond its run).
    QList<QPair<QString, qsizetype>> otherAlbums;
    // Of those files, the ones not there when the run ended (moved away,
    // deleted, a card taken out): nothing tells they were other albums.
    QStringList otherAlbumsAbsent;
    // Of those files, the ones whose copies were exported for this very
    // album (its identity): another file of it, which this one may be a
    // copy of, and what that file holds now.
    enum OtherCopy { Unreadable, HoldsIt, HoldsAnother };
    QHash<QString, OtherCopy> copiesOfThisAlbum;
    // Names an earlier version exported there that the design no longer
    // uses, kept as they cannot be told from a person's files.
    QStringList keptUnproven;
    // Names of copies an earlier export made that the design no longer
    // uses, kept as they are no longer the very files made.
    QStringList keptNotMade;
    // Why no entry of the record of earlier exports could prove a copy the
    // album's (it is kept on a disk that keeps no owners); empty when they
    // could.
    QString untrustedRecord;
    bool cancelled = false;
    // The one sentence that says where and why the run stopped short (the
    // disk took no more, the folder could not be opened); empty when it
    // did not.
    QString stopped;
    bool noRoom = false; // it stopped as the disk took no more

    // Why the record of the copies made could not be written (empty: it was).
    QString recordProblem;
};

// The outcome of a run that found no memory to go on, once `done` of the
// `total` images were in the folder: it stopped there, and says why.
Outcome stoppedWithoutMemory(qsizetype done, qsizetype total);

// GUI thread: the checks before anything is copied. With an album never
// saved, or a folder that cannot be made, the message is shown here and
// nothing is given back. Nothing of the album changes and its file is not
// written: an album whose file holds no identity is given the one made from
// that file (FolvaneProject::giveIdentity), which the record of its copies
// names beside the file's path.
std::optional<Plan> prepare(FolvaneProject* album, Preferences* prefs);

// Any thread. `progress` is told before each file with the files done so
// far; when it answers false the run ends there (the copy under way is
// abandoned and leaves nothing) and counts as cancelled.
Outcome copyInto(const Plan& plan, const std::function<bool(qsizetype done, qsizetype total)>& progress = {});

// The message that ends a run.
QString reportText(const Plan& plan, const Outcome& outcome);
} // namespace UsedImagesExport
