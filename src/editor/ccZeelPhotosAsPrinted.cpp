// What a print found of the photos' files, taken by the editor: a photo
// the album held as missing or giving no picture whose file printed is a
// photo again, one found failing shows its placeholder by its cause, so
// that the canvas and the strips show what printed. Run-time state only:
// no stored value changes.
#include "editor/ccZeel.h"
#include "editor/ImageBrowser.h"
#include "editor/pictures/DecodingThreads.h"
#include "editor/pictures/PhotosGone.h"
#include "editor/strip/StripThumbnail.h"

#include "app/PhotoAsRead.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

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
    QList<std::shared_ptr<Spread>> spreads = album->Spreads;
    if (currentSpread && !spreads.contains(currentSpread))
        spreads.append(currentSpread);
    if (!failing.isEmpty()) {
        PhotosGone::markMissing(spreads, failing);
        QStringList paths;
        for (const PhotosGone::FaultyPhoto& photo : failing)
            paths << photo.path;
        showMissingInStrips(paths);
    }
    if (back.isEmpty() || !PhotosGone::markBack(spreads, back))
        return;
    // The shown spread's photos are decoded by the redraw that follows the
    // run; the strip's cells of the files back get their thumbnails.
    ImageBrowser* strip = ImageBrowser1();
    for (const QString& path : back) {
        const qint64 index = strip->indexOfPath(path);
        if (index < 0 || !strip->cells.at(index)->warning.contains(Layer::kFileMissing, Qt::CaseInsensitive))
            continue;
        startFileDecode();
        DecodingThreads::run<StripThumbnail>(
            this, [path] { return loadStripThumbnail(path, QStringLiteral("Medium")); },
            [this, album, path](StripThumbnail thumb) {
                fileDecodeEnded();
                // Another album opened meanwhile, or the cell changed.
                if (openProject() != album)
                    return;
                ImageBrowser* cells = ImageBrowser1();
                const qint64 at = cells->indexOfPath(path);
                if (at < 0 || !cells->cells.at(at)->warning.contains(Layer::kFileMissing, Qt::CaseInsensitive)
                    || !thumb.ok() || thumb.warning == Layer::kFileMissing)
                    return;
                cells->replaceImage(path, thumb, false);
            });
    }
    askThumbnailsOfSpreadsChanged();
}
