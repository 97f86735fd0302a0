#pragma once
// What a photo whose album recorded no frame of it may have been designed
// on, as its crop of record, the zoom the file gave with it and its file's
// frame tell, for its group to test against the group as stored
// (ZeelGroup::settleShapesAsStored): the same picture turned losslessly by
// another program, or another picture (the file turned by its orientation
// tag alone, or a picture of another frame than the one the crop was made
// on). No file time tells anything here.
//
// A crop was made on a frame when it lies on that frame's 1280 basis and
// the zoom the file gave with it is its zoom there (the largest part of
// its shape the basis holds, 100 % at its edges). A file that gave no zoom,
// or one no frame gives, tells less: the crop then fits its file's frame
// wherever it lies on it, and another frame only where it is the largest
// crop of its shape in that frame's middle (FrameEvidence); the largest
// crop in the middle of such another frame, and not of its file's, was
// made on that one. A crop edited by hand past a photo's edges fits no
// frame and tells of none.
#include "app/ImageFileSizes.h"

#include <QList>
#include <QSize>
#include <QSizeF>

#include <optional>

class Layer;

namespace PhotoFrameGuesses {

struct Guess {
    // The shape the photo's crop has on the picture guessed.
    QSizeF shape;
    // The file's picture turned losslessly (measured turned back); else
    // another picture than the design was made with.
    bool samePhoto = false;
    // Another picture: the file's own pixels, standing the other way by
    // their tag alone.
    bool tagTurned = false;
    // The frame of the picture the crop was made on, where the guess tells
    // it: what the album holds of the photo, which another picture is laid
    // out on as on a recorded frame. Invalid where it tells none.
    ImageFrame frame;
};

struct Evidence {
    // The crop was made on the frame the file stores, or on it turned to
    // its other side (the same picture turned losslessly, or another one).
    bool fitsFile = false;
    bool fitsFileTurned = false;
    // It was made on another frame, of another shape than the file's.
    bool fitsAnother = false;
    // Each shape the crop had on a frame it fits, the lossless turn first;
    // for a crop that fits its file, only those other than the shape it has
    // on the file as it is.
    QList<Guess> guesses;
};

// What the photo's crop tells, the frames it may have been made on being
// its file's, that turned, the one the zoom read with it tells, those
// `framesSeen` (the stored frames of the photos beside it) and a camera's
// 3:2 give, each upright or on its side.
Evidence of(Layer& photo, const QList<QSize>& framesSeen);

// The crop of record was made on a photo storing `stored`: it lies on that
// frame's basis, at the zoom the file gave with it where it gave one, else
// as the largest crop of its shape in its middle.
bool cropMadeOn(const Layer& photo, QSize stored);

// The album proves the frame the photo is measured on: its crop of record,
// as the file gave it, and the zoom read with it were made on that frame's
// basis and on no basis of another shape (FrameEvidence::cropProves). Not
// for a photo whose orientation cannot be read, or whose crop a command
// wrote since (that command recorded the frame it wrote it on).
bool cropProvesItsFrame(const Layer& photo);

// The frame of the picture `file` holds that the crop of record was made on,
// where that is not the frame the file stores: the same upright picture
// stored on its other side (turned losslessly), or at another size whose
// 1280 basis rounds its shorter side otherwise (an export at a third). None
// where the crop was made on the file's own frame, or on none of these.
std::optional<ImageFrame> samePictureMadeOn(const Layer& photo, const ImageFrame& file);

// Two shapes a cell cannot tell apart (within 2 %).
bool sameShape(QSizeF a, QSizeF b);

} // namespace PhotoFrameGuesses
