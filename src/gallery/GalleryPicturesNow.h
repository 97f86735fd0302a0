#pragma once
// Whether the album's spreads are still those a gallery record describes,
// before the Upload offers to send some of them by number: each spread the
// record knows (it went up, or may have) is made now as the run would send
// it, and the digest of that picture is set against the one the record
// kept. A spread added, deleted or moved at the front, a spread edited, a
// photo changed on the disk, another picture size: another picture, and
// the numbers no longer say which spreads are in the gallery.
//
// Renders, so it runs off the window's thread (the Upload's look-up).
#include "gallery/GalleryUnansweredSpreads.h"
#include "gallery/GalleryUploadRun.h"

#include <QList>
#include <QString>

#include <functional>

namespace GalleryPicturesNow {

struct Compared {
    enum class Verdict {
        Same,     // every spread the record knows makes the picture it sent
        Changed,  // some do not, or the album no longer has them
        NotKnown, // the record knows some by their numbers alone (an earlier version's)
    };
    Verdict verdict = Verdict::Same;
    QList<int> differing; // from 0: known spreads that make another picture now
    QList<int> missing;   // from 0: known spreads the album no longer has
    // The picture size the record's spreads went at, and the job's, when
    // the job's makes other pictures (nothing was made to tell).
    QString sizeThen;
    QString sizeNow;
    // Stopped before every spread was made: the verdict is not known.
    bool stopped = false;
};

// The record's own spreads (`found.spreads` and `found.went`, with
// `found.pictures`) against the album of `job` as a run would make it now
// (GalleryUploadRun::picturesNow). `making(spread, of)` comes before each
// spread is made; `stopped` ends it early.
Compared compare(const GalleryUnansweredSpreads::LookUp& found, const GalleryUploadRun::Job& job,
                 const GalleryUploadRun::Taken& taken, const std::function<bool()>& stopped = {},
                 const std::function<void(int spread, int of)>& making = {});

} // namespace GalleryPicturesNow
