#pragma once
// Photos that are gone: at the album's opening, every photo it uses is
// looked for once, and those not there are named in one message. Photos
// that go while their album is open (deleted, moved, emptied): the
// editor looks when it redraws, when the window comes to the front again and
// before a zeel run, and marks every item of such a file missing on every
// spread (a group's photo or a spread's background image), so that canvas,
// strips and print show the missing-file picture and the crops stay as they
// were. Only photos that show a picture of themselves are looked at, by a
// file-system query each (no read of the file). Photos a print found back
// are photos again everywhere (markBack).
#include "app/PhotoFault.h"
#include "model/Spread.h"

class FolvaneProject;

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

namespace PhotosGone {

// The file at `path` is no longer there to give a picture (gone, not a
// regular file, or empty), as the check installed with the image pipeline
// tells (PictureSource::installGoneCheck).
bool isGone(const QString& path);

// How many paths have been folded to be compared, any case alike, since the
// program started: the work of looking for and marking photos gone, which a
// test sets against the number of photos looked at.
quint64 pathsFolded();

struct FaultyPhoto;

// A photo shown with a picture of itself, as a look at its file is handed
// it: its path and the frame its file gave when read (values only).
struct ShownPhoto {
    QString path;
    std::optional<ImageFrame> measured;
};
// What a look at a shown photo's file found: gone (by its cause), or saved
// over since with a picture of another frame.
struct PhotoLook {
    QString path;
    bool gone = false;
    PhotoFault fault = PhotoFault::Missing;
    std::optional<ImageFrame> savedOverFrame;
};

// The photos of `looked` (every spread when null) that show a picture of
// themselves, each file once, in their order: no look at a file.
QList<ShownPhoto> shownPhotos(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked);
// Any thread: looks at each photo's file (whether it is gone, by its cause,
// and, when it is there, its header once its state changed). The photos a
// look found gone or saved over; the window's thread hands this to a look
// beside it, for a photo's disk may not answer.
QList<PhotoLook> lookAt(const QList<ShownPhoto>& photos);
// Marks what `looks` found on every item of `spreads` (and of `looked`)
// that shows each file: the files gone missing by their cause (in `faults`
// when given), the files saved over cut to their cells. The paths found
// gone, and (in `savedOver` when given) those saved over, each once.
QStringList markLooked(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked,
                       const QList<PhotoLook>& looks, QList<FaultyPhoto>* faults = nullptr,
                       QStringList* savedOver = nullptr);

// Looks at the photos of `looked` (every spread when null) that show a
// picture of themselves; each file gone is marked missing on every item of
// `spreads` (and of `looked`) that shows it, by its cause (in `faults` when
// given). The paths found gone, each once.
QStringList markGone(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked,
                     QList<FaultyPhoto>* faults = nullptr);

// Looks at the photos of `looked` (every spread when null) that show a
// picture of themselves: a file saved over since with a picture of another
// frame (a look at its state, and a read of its header once it changed)
// shows that picture cut to the cell its design gives it on every item of
// `spreads` (and of `looked`) that shows it (Layer::takeFileFrameNow), and
// the pictures those spreads made of themselves go. The paths so found,
// each once.
QStringList markSavedOver(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked);

// Marks every item of every spread that shows one of the files `gone`
// missing, its crop back on the basis it was read on, and lets go of the
// pictures each spread so marked made of itself. One pass over the items,
// whatever the number of files gone.
void markMissing(const QList<std::shared_ptr<Spread>>& spreads, const QStringList& gone);

// Every item of every spread that shows one of the files `back` as missing
// or giving no picture is a photo again, its file found to give its picture
// (a print read it): the mark goes, its crop as read waits for its picture,
// and the pictures each spread so changed made of itself go. True when an
// item came back.
bool markBack(const QList<std::shared_ptr<Spread>>& spreads, const QStringList& back);

// Every photo of the album (its image strip's, its groups', its spreads'
// backgrounds), each once and in that order, whose file is not there now
// (none, or a folder; one there that gives no picture is named by its
// load): a file-system query each, no read of a file.
QStringList goneOf(const FolvaneProject& album);

// A photo whose file does not give its picture, and why.
struct FaultyPhoto {
    QString path;
    PhotoFault fault = PhotoFault::Missing;
};

// Every photo the album names (its image strip's, its groups', its
// spreads' backgrounds), each once, in that order: the values a worker
// looks them up by.
QStringList photosOf(const FolvaneProject& album);
// Any thread: each of `photos`, in their order, whose file is not there, or
// is there but cannot give its picture for a cause the file system and the
// file's first bytes tell: not a regular file (a pipe), no permission to
// read it, empty, another kind of picture under its name. Those that are no
// more than damaged are named by their loads, and a photo whose orientation
// cannot be read by the drawing that finds the design does not hold with
// it. A file-system query and at most two bytes read for each: the opening
// asks it on the thread that reads the album's file, never on the window's.
QList<FaultyPhoto> faultsOf(const QStringList& photos);
// Marks every item of every spread that shows one of `photos` as giving no
// picture for its cause.
void markMissing(const QList<std::shared_ptr<Spread>>& spreads, const QList<FaultyPhoto>& photos);

// A photo found gone and the places the photographer can relink it from.
struct GonePhoto {
    QString path;
    // The album's image list holds it, so the image strip shows it and its
    // menu relinks it.
    bool inStrip = false;
    // A group of a spread shows it, so the canvas menu over it relinks it.
    bool placed = false;
    // A spread's background image shows it, which Relink Image does not
    // reach: only the file put back brings it back there.
    bool background = false;
    PhotoFault fault = PhotoFault::Missing;
};

// Each of `gone` with the places it is used in: the image list `images`,
// the groups of `spreads` and their background images.
QList<GonePhoto> placesOf(const QStringList& gone, const QStringList& images,
                          const QList<std::shared_ptr<Spread>>& spreads);
QList<GonePhoto> placesOf(const QList<FaultyPhoto>& photos, const QStringList& images,
                          const QList<std::shared_ptr<Spread>>& spreads);

// What the photographer is told of the files found gone, in one message:
// "File not found: " and the path of a single file (or the line of its
// cause, PhotoFaults::line); of several, how many, each by its path (the
// first ten, then how many more) with its cause when it is not "not
// found"; then how to bring them back, by the places they can be relinked
// from (Relink Image in the image strip or on the spread), or by putting the
// files back and opening the album again, the only way for a spread's
// background image, also where the same photo is in the strip or a group;
// then what mends each cause beyond a file not there.
QString notice(const QList<GonePhoto>& gone);

} // namespace PhotosGone
