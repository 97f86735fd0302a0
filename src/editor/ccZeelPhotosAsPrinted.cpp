// What a print found of the photos' files, taken by the editor: a photo
// the album held as missing or giving no picture whose file printed is a
// photo again, one found failing shows its placeholder by its cause, so
// that the canvas and the strips show what printed. Run-time state only:
// no stored value changes.
#include "editor/ccZeel.h"
#include "editor/ImageBrowser.h"
#include "editor/pictures/PhotosGone.h"

#include "app/PhotoAsRead.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

namespace {
QList<std::shared_ptr<Spread>> spreadsOf(FolvaneProject& album, const std::shared_ptr<Spread>& current)
{
    QList<std::shared_ptr<Spread>> spreads = album.Spreads;
    if (current && !spreads.contains(current))
        spreads.append(current);
    return spreads;
}
} // namespace

void ccZeel::takePhotosAsPrinted(const QList<PhotoAsRead>& photos)
{
    FolvaneProject* const album = openProject();
    if (!album || photos.isEmpty())
        return;
    QStringList back;
    QList<PhotosGone::FaultyPhoto> failing;
    for (const PhotoAsRead& photo : photos) {
        // Changed since the print read it: the editor's own looks judge it.
        if (ImageFileSizes::stateOf(photo.path) != photo.state)
            continue;
        if (photo.fault == PhotoFault::None)
            back << photo.path;
        else
            failing.append({photo.path, photo.fault});
    }
    if (!failing.isEmpty()) {
        PhotosGone::markMissing(spreadsOf(*album, currentSpread), failing);
        QStringList paths;
        for (const PhotosGone::FaultyPhoto& photo : failing)
            paths << photo.path;
        showMissingInStrips(paths);
    }
    // A photo the image strip holds comes back with the strip's thumbnail of
    // the file as it is now: the one the strip has is of the file as it was
    // (the missing-file picture, or a picture the design could not take),
    // and a photo takes the strip's thumbnail until its own is decoded.
    QStringList backNow;
    ImageBrowser* strip = ImageBrowser1();
    for (const QString& path : std::as_const(back)) {
        if (strip->indexOfPath(path) < 0) {
            backNow << path;
            continue;
        }
        // Called only while the album it began on is the open one.
        decodeStripThumbnailAgain(path, [this, path] {
            if (!PhotosGone::markBack(spreadsOf(*openProject(), currentSpread), {path}))
                return;
            askThumbnailsOfSpreadsChanged();
            DrawPreview(true, -1);
            reloadShownSpreadPictures();
        });
    }
    // The others are photos again at once; the redraw that follows the run
    // decodes the shown spread's.
    if (!backNow.isEmpty() && PhotosGone::markBack(spreadsOf(*album, currentSpread), backNow))
        askThumbnailsOfSpreadsChanged();
}
