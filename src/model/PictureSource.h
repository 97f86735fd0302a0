#pragma once
// How the model gets pictures from image files without linking the image
// pipeline: the application installs the pipeline's JPEG loader and header
// probe here at start; until then (and in tests) a plain QImageReader-based
// loader stands in. Safe to call from any thread.
#include "app/ImageFileSizes.h"
#include "app/PhotoFault.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the JPEG loader gives back: the picture and its warning text
// ("FILE MISSING" when the file is missing or gives no picture: a placeholder
// stands in at "Small" and "Medium", no picture at "Full"),
// the file's embedded ICC profile (empty when it has none) and the file that
// was read (a relocated file may stand in for the one asked for).
struct LoadedPicture {
    QImage picture;
    QString warning;
    QByteArray profileData;
    QString file;
    // True when the picture still holds the colours of `profileData`: the
    // load was asked to leave the conversion for after the picture is cut
    // and scaled to its frame (PrintLoad::colourAfterCut).
    bool colourPending = false;
    // Why the file gives no picture, when it gives none ("FILE MISSING").
    PhotoFault fault = PhotoFault::None;
    // A quiet load's lines for the running job's warnings: loadJPEG tells
    // them to each caller it gives this picture to.
    QStringList lines;

    bool fileMissing() const { return warning == QLatin1String("FILE MISSING"); }
    // The cause of a missing picture: Missing unless the loader said more.
    PhotoFault faultOfMissing() const { return fault == PhotoFault::None ? PhotoFault::Missing : fault; }
};

namespace PictureSource {

// What a "Full" load for print may do to spare work; other loads ignore it.
struct PrintLoad {
    // 1, 2, 4 or 8: the load may decode at that fraction of the stored size,
    // because the print needs no more pixels. A loader may give the full
    // picture instead; callers measure crops and enlargement against the
    // loaded picture's own size, so either works.
    int reduction = 1;
    // The load may leave the picture in its embedded RGB profile and say so
    // (LoadedPicture::colourPending), for the frame drawn from it to be
    // converted (GroupHooks::convertColour) at print size.
    bool colourAfterCut = false;
    // The rows [rowsFrom, rowsTo) of the upright photo at its stored size
    // are all the print cuts from it: a loader may leave the others blank.
    // Equal values: the whole picture is used.
    double rowsFrom = 0;
    double rowsTo = 0;
};

// ModuleImage.loadJPEG(file, size, quiet, profile): size is "Small",
// "Medium" or "Full"; nothing when the file cannot be made into a picture.
// With quiet set a loader reports its problems as warning lines through
// MessageSink::show (the job's warnings), never in a box.
using JpegLoader = std::function<std::optional<LoadedPicture>(
    const QString& path, const QString& size, bool quiet, const QString& profile, const PrintLoad& print)>;
// The frame the file stores and whether its orientation tag turns it on its
// side, read from its header without decoding (a file stored 4000 x 3000
// with the tag 6 answers 4000 x 3000, sideways: every picture loaded from it
// is 3000 x 4000); an invalid frame when it cannot be read.
using HeaderProbe = std::function<ImageFrame(const QString& path)>;

// Whether a photo read before is gone from its path now (deleted, moved,
// emptied), asked by the editor of the photos it shows.
using GoneCheck = std::function<bool(const QString& path)>;

// Installs the loader and the probe (an empty function restores the default).
void install(JpegLoader loader, HeaderProbe probe);
// What besides the file, its size name, the profile and the print load
// decides a loaded picture's pixels, as the calling thread reads it (the
// working colour profile); without one, nothing else does.
using PixelSettings = std::function<QString()>;
void installPixelSettings(PixelSettings settings);
// Installs the check of photos gone; without one (the model's and the
// editor's tests, whose photos are made up) no photo is ever gone.
void installGoneCheck(GoneCheck check);
void restoreDefaults();
bool photoGone(const QString& path);

// One picture for every caller that asks for the same file in the same
// state with the same arguments and settings while any of them holds it:
// a file named by thousands of items is decoded once for them all
// (SharedPictures). A placeholder, a failure and a file put in the photo's
// place are each caller's own.
std::optional<LoadedPicture> loadJPEG(const QString& path, const QString& size, bool quiet,
                                      const QString& profile, const PrintLoad& print = {});
// Loads begun by the installed loader (or the stand-in) since the program
// started, shared pictures not counted (for tests and benches).
qint64 loadsStarted();
// The frame of the file at path, read from its header once for each state
// of the file (its failure too); a file that gives none now answers the
// frame learned of it before, if any.
ImageFrame imageFileFrame(const QString& path);
// What the header read of the file as it is now gave: its frame or why it
// gave none. Read once for each state of the file.
FrameRead imageFileRead(const QString& path);
// Reads on a worker the headers of the files (imageFileRead, each once), so
// that a step on the window's thread that looks at them later finds each
// read for the file as it is then and reads none itself: a read is taken
// only for the very state of the file the step's own look finds, so a file
// changed after the worker read it is read again by the step. A later call
// lets go the files an earlier one has not reached.
void readHeadersAhead(QStringList paths);
// Whether headers handed to readHeadersAhead are still being read.
bool headersAheadUnderWay();

// The stand-ins used while nothing is installed.
std::optional<LoadedPicture> defaultLoadJPEG(const QString& path, const QString& size, bool quiet,
                                             const QString& profile);
ImageFrame defaultImageFileFrame(const QString& path);

} // namespace PictureSource
