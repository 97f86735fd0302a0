#pragma once
// The copies earlier exports recorded making in one export folder, sorted
// by whose they are, and what an export may do with each: only this
// album's own copy, proven the very file made, untouched since (its stamp)
// and holding still exactly what was written (its digest), is replaced or
// removed. An entry of an earlier version (no stamp or no digest; with no
// album it may be any album's), another album's copies (another identity,
// or the same identity recorded from another file that still holds it: a
// file-manager copy of the album and its original; or from a file this one
// is not proven to be: ProjectFileIdentity::whose), and every entry of a
// record that cannot be trusted are never touched. Every entry keeps its
// place in the record unless its file is proven gone or changed (a check
// that could not be made, a card not read, proves neither).
//
// Every file is checked, and removed or replaced, by name within the folder
// as the run opened it; a removal takes only the very file that was
// checked (the same device and inode), never one put under its name since.
#include "editor/strip/UsedImagesRecord.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class UsedImagesEarlier {
public:
    // `album` is the album's identity, `albumFile` its project file as an
    // earlier version's record named it (UsedImagesRecord::albumKey): such
    // entries are this album's, and are recorded under its identity from now.
    // `untrusted`: why no entry may prove a copy the album's (empty: they
    // may). An entry of the album recorded from another file that no longer
    // holds the album (the file moved) is the album's, recorded from its
    // file from now.
    // `albumFileOnDisk`: which file on disk albumFile is (ProjectFileIdentity::
    // hintOf), which tells a moved file from a copy.
    UsedImagesEarlier(const HeldFolder& folder, QString album, QString albumFile, QString albumFileOnDisk,
                      const QList<UsedImagesRecord::Made>& recorded, std::function<bool()> keepGoing,
                      QString untrusted = QString());

    // For a regular file standing under `fileName` that is not the design's
    // photo itself. True when it is this album's copy as made, which the
    // new copy may replace; else `why` receives the line that says why it
    // stays (false with an empty `why`: the check was cancelled).
    // `checked` receives the file that was proven (the new copy may replace
    // only that one).
    bool mayReplace(const QString& fileName, QString* why, UsedImagesRecord::Node* checked = nullptr);

    // What the walk did, by name without regard to case.
    struct Walk {
        QHash<QString, UsedImagesRecord::Made> madeNow; // copies made by this run
        QSet<QString> adopted; // earlier copies the album now names as its own photos
        QSet<QString> wanted;  // every file name of the design met
        QSet<QString> albumNodes; // nodeKey of every file the album names
        bool whole = true;     // the walk went through (not cancelled)
    };
    // After the walk: removes this album's copies the design no longer uses
    // (a walk cut short removes nothing) and gives the record to keep. A
    // copy that could not be removed is named in `leftOut`.
    QList<UsedImagesRecord::Made> settle(const Walk& walk, QStringList& leftOut);

    // After settle: other albums whose copies the folder still holds under
    // their names, each with how many, in the record's order.
    const QList<QPair<QString, qsizetype>>& otherAlbums() const { return m_otherAlbums; }
    // Of those, the ones named by a file of this album (the same identity):
    // another copy of the album made them.
    const QSet<QString>& copiesOfThisAlbum() const { return m_copiesOfThis; }
    // After settle: names an earlier version exported for this album (or
    // for an album it did not name) that the design no longer uses, kept as
    // they cannot be told from a person's files.
    const QStringList& keptUnproven() const { return m_keptUnproven; }
    // After settle: names of this album's copies the design no longer uses
    // that are no longer the very files the export made, kept.
    const QStringList& keptNotMade() const { return m_keptNotMade; }

    static QString nodeKey(const UsedImagesRecord::Node& node);

    // Tests: called on the run's thread once a copy has been proven the
    // album's own, before it is removed or replaced, with its name.
    using CheckedHook = std::function<void(const QString& name)>;
    static void setAfterProven(CheckedHook hook);

private:
    enum class Whose { Mine, Theirs, Unproven, Untrusted };
    Whose whose(const UsedImagesRecord::Made& made);
    bool isThisAlbum(const UsedImagesRecord::Made& made);
    static void proven(const QString& name);
    const UsedImagesRecord::Check& checked(const UsedImagesRecord::Made& made, bool deep);

    const HeldFolder& m_folder;
    QString m_album;
    QString m_albumFile;
    QString m_albumFileOnDisk;
    std::function<bool()> m_keepGoing;
    bool m_trusted = true;
    // Whether the entries recorded from a file (by its path and which file
    // it was) are this album's, as ProjectFileIdentity::whose tells.
    QHash<QString, bool> m_recordedFrom;
    // By name without regard to case.
    QHash<QString, UsedImagesRecord::Made> m_mine;      // this album's, with a digest
    QHash<QString, UsedImagesRecord::Made> m_unproven;  // without a digest or an album: cannot be proven this album's
    QHash<QString, UsedImagesRecord::Made> m_others;    // another album's
    QHash<QString, UsedImagesRecord::Made> m_untrusted; // of a record that cannot be trusted
    QList<UsedImagesRecord::Made> m_order;              // every entry as recorded
    // Checks made, by the name as recorded; a deep one stands for both.
    QHash<QString, QPair<bool, UsedImagesRecord::Check>> m_checks;
    QList<QPair<QString, qsizetype>> m_otherAlbums;
    QSet<QString> m_copiesOfThis;
    QStringList m_keptUnproven;
    QStringList m_keptNotMade;
};
