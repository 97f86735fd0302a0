#pragma once
// The two pictures of a spread's upload to the proofing service, rendered at
// most 2048 × 1024 pixels at the album's proportions: the spread itself
// (JPEG, quality 92, sRGB labelled, at the album's resolution) and a picture
// of the images' file names alone (PNG). Both are written into the program's
// own private temporary folder, named after the spread ("Spread 3" and
// "Spread 3fn.png").
#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

class Spread;
class WorkFolder;

struct SpreadUploadFiles {
    QString picture;      // the JPEG file
    QString fileNames;    // the PNG file; empty when it could not be made
    QSize pictureSize;
};

// One spread made ready for the proofing panel's upload or sync: both
// pictures as Base64 lines, or why they could not be made.
struct SpreadProofImages {
    enum class Fault {
        None,
        MissingObject, // a picture or an object the render needs is missing
        Format,        // the image code cannot handle a picture's format
        Unreadable,    // a written file could not be read back whole (message says why)
    };
    Fault fault = Fault::None;
    QString message;
    QByteArray picture;   // the spread JPEG
    QByteArray fileNames; // the caption PNG
    QSize pictureSize;
    bool ok() const { return fault == Fault::None; }
};

namespace SpreadUploadPictures {
// Renders the spread at most 2048 × 1024 (its images at display size for
// the render, back at editor size afterwards): the captions alone as PNG
// to folder/base + index + "fn.png", the spread as JPEG (quality 92, sRGB,
// the album's resolution) to folder/base + index; reads both back as
// Base64 lines and removes them. The folder is made again when it is gone.
// Never throws; a picture that is empty or cannot be read back is a fault,
// so that nothing empty is ever posted.
SpreadProofImages prepareSpreadProofImages(Spread& spread, WorkFolder& folder, const QString& base, int index,
                                           double resolution);

// Renders and writes both pictures (the spread alone without fileNames);
// nullopt when the spread picture cannot be made. Loads the spread's images
// at display size for the render and returns them to the editor's size
// afterwards. Throws IOException when the temporary folder or the JPEG file
// cannot be written.
std::optional<SpreadUploadFiles> write(Spread& spread, double resolution, bool fileNames = true);

// "Folvane wasn't able to create a picture to upload, skipping Spread 3."
QString noPictureMessage(const QString& spreadName);

// The private folder the pictures go to, made again when it is gone;
// throws IOException when none can be made.
QString folder();
} // namespace SpreadUploadPictures
