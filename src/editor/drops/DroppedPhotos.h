#pragma once
// The photos of a drop, read on worker threads while the window goes on
// drawing itself: each photo's frame from its header, and a picture of it
// decoded as small as its JPEG decodes to (an eighth of its stored size,
// upright, in sRGB, premultiplied as a layer draws its cut) and held at the
// least a cell is drawn from (100 pixels on its longer side, some 27 KB of a
// 24-megapixel photo's 1.5 MB at an eighth), or, for a drop that goes on the
// spread whole (40 photos or fewer), no smaller than a strip thumbnail.
// Once the photos are on the spread the canvas decodes each at the size its
// cell needs, as it does for an album opened from its file, so a drop of any
// number of photos holds about what opening the album it makes holds. A few
// photos are read at a time; each worker gets a path and the settings as
// values and gives back values.
//
// A photo that gives no picture is named with its cause: its file's
// (missing, no picture in it, not a JPEG file...), the loader's own words,
// or a picture that could not be allocated.
#include "app/ImageFileSizes.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace DroppedPhotos {

// A photo that was read: its picture and the frame its header gives
// (invalid when the header gives none).
struct Photo {
    QImage picture;
    ImageFrame frame;
};

// A photo that gave no picture, and why, in words that follow its path.
struct Refusal {
    QString path;
    QString cause;
};

struct Loaded {
    QHash<QString, Photo> photos; // by the path as dropped
    QList<Refusal> refused;       // in drop order
    // Photos dropped beside the copy the orientation fix made of them, each
    // with that copy (both by the path as dropped): the copy stands for it.
    QHash<QString, QString> madeCopies;
    // The wait ended before every photo was read (the program quits):
    // nothing of the drop is to be used.
    bool abandoned = false;
};

// done counts the photos read (1 … total).
using Progress = std::function<void(qint64 done, qint64 total)>;

// Reads every file; returns once all are read, or abandoned once the
// application's event loops end. Paints, timers and the desktop's messages
// go on meanwhile. Throws std::bad_alloc when memory runs out on the GUI
// thread meanwhile (the drop ends). GUI thread.
Loaded load(const QStringList& files, const Progress& progress);

// The cause of a picture that could not be allocated.
QString noMemoryCause();

// "N of the M photos dropped were not added:" and each photo with its
// cause, one a line, the first few of many then "and N more" (a single
// photo: "<path> was not added: <cause>"); the program's words for memory
// once when that was a cause. `asked` is the number of photos the drop
// brought.
QString notAddedText(const QList<Refusal>& notAdded, qsizetype asked);

// What the strip's import of a drop said of one of its photos (a whole
// sentence: it cannot be read, it was taken in damaged).
struct StripNote {
    QString path;
    QString text;
};
// The one message a drop ends with: `own` (what the drop says itself, may be
// empty), then what the strip's import said of the photos `own` does not
// name as not added (`named`), each once, one a line (the first few of
// many, then "and N more"), after a blank line.
QString withStripNotes(const QString& own, const QList<Refusal>& named, const QList<StripNote>& notes);

} // namespace DroppedPhotos
