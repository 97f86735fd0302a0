#pragma once
// One spread of the album rendered for a gallery upload: fitted to the size
// chosen in the panel's size menu and written as a JPEG file (quality 92,
// the album's resolution) into the run's own folder. Runs on the upload
// thread on the run's copy of the album.
#include <QSize>
#include <QString>
#include <QStringList>

class ZeelAlbum;

namespace GallerySpreadExport {

// The size-menu texts.
inline const QString kSmall = QStringLiteral("Small (1024)");
inline const QString kMedium = QStringLiteral("Medium (2048)");
inline const QString kFull = QStringLiteral("Full Size");

// The size-menu text a size text stands for: "Small (1024)" and "Full Size"
// whatever their letters' case, "Medium (2048)" for any other text (none
// chosen yet).
QString sizeText(const QString& size);

// The picture's size for a size-menu text: the album's full output size
// fitted within 1024 × 1024 ("Small (1024)"), within 2048 × 2048 ("Medium
// (2048)" and any other text), or the full size itself ("Full Size").
QSize pictureSize(const QString& size, QSize fullSize);

// "Spread " + the one-based number, at least two digits, + ".jpg".
QString fileName(int index);

// Renders spread `index` and writes it into `folder`; returns the file, or
// an empty text after adding "Folvane wasn't able to create a picture to
// upload, skipping Spread N." to `errors` (nothing rendered, the file not
// written). An index outside the album returns an empty text and adds
// nothing. With skipOnLoaderMessage a spread with a photo the loader could
// not load (missing, unreadable) is skipped the same way. Each photo of the
// spread that is not there adds "Spread N: File not found: <path>" (ahead of
// the skipping line; for a spread written, with a note that the missing-file
// picture stands in its place).
// The skipping line carries the system's reason when a file could not be
// written. When that reason says the disk takes no more (FileErrors::
// isNoRoom), no line is added and `noRoom`, when given, receives the reason:
// every spread after it would fail the same way, and the caller tells it once.
QString exportSpread(ZeelAlbum& album, int index, const QString& size, QSize fullSize, double dpi,
                     const QString& folder, QStringList& errors, bool skipOnLoaderMessage = false,
                     QString* noRoom = nullptr);

// What a picture written by exportSpread is known by: the SHA-256 of its
// bytes, as 64 lowercase hex digits; empty when it cannot be read whole.
// The same spread, size, resolution and settings give the same bytes.
QString digestOf(const QString& file);

} // namespace GallerySpreadExport
