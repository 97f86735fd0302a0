#pragma once
// Spreads of real JPEG photos written at test time: one group of photos in
// a row, each photo a smooth gradient (a crop in the wrong place prints
// other colours, a resampling difference hardly any) with fine detail for
// the sharpening to work on.
#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

namespace PhotoSpreads {

struct Photo {
    QString name;
    QSize upright;
    int orientation = 1; // the EXIF tag the file carries
    // The crop on the 1280 basis of the upright picture: what the photographer
    // sees. The layer gets it as a project file holds it, on the basis of the
    // frame the file stores (for the tags 5 to 8 the sides exchanged).
    QRectF crop;
    QByteArray icc;      // the embedded colour profile, none when empty
};

QImage gradient(int width, int height);

// A size fitted into 1280 x 1280 as the crop basis fits a file's frame.
QSizeF basisOf(QSize frame);
// The crop on the upright picture's basis moved onto the stored frame's.
QRectF onStoredBasis(const QRectF& uprightCrop, QSize upright, int orientation);

// Writes the photos into `folder` (once per name) and returns a spread of
// `project` with one group `groupWidth` wide at (50, 50) holding them in a
// row.
SpreadPtr spreadOf(FolvaneProject& project, const QString& folder, const QList<Photo>& photos, double groupWidth);

} // namespace PhotoSpreads
