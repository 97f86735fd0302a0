#pragma once
// The two pictures of a spread's upload to the proofing service, rendered at
// most 2048 × 1024 pixels at the album's proportions: the spread itself
// (JPEG, quality 92, sRGB labelled, at the album's resolution) and a picture
// of the images' file names alone (PNG). Both are written into the program's
// own private temporary folder, named after the spread ("Spread 3" and
// "Spread 3fn.png").
#include <QSize>
#include <QString>
#include <optional>

class Spread;

struct SpreadUploadFiles {
    QString picture;      // the JPEG file
    QString fileNames;    // the PNG file; empty when it could not be made
    QSize pictureSize;
};

namespace SpreadUploadPictures {
// Renders and writes both pictures; nullopt when the spread picture cannot
// be made. Loads the spread's images at display size for the render and
// returns them to the editor's size afterwards. Throws IOException when the
// temporary folder or the JPEG file cannot be written.
std::optional<SpreadUploadFiles> write(Spread& spread, double resolution);

// The private folder the pictures go to.
QString folder();
} // namespace SpreadUploadPictures
