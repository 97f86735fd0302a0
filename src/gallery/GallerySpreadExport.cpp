#include "gallery/GallerySpreadExport.h"

#include "app/ContentDigest.h"
#include "app/Exceptions.h"
#include "app/FileErrors.h"
#include "app/MissingFileText.h"
#include "imaging/pipeline/JpegExport.h"
#include "output/ZeelAlbum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kJpegQuality = 92;

// The loader's lines of the photos that are not there or give no picture,
// each photo once, each by its cause.
QStringList missingIn(const QStringList& loaderLines)
{
    QStringList photos;
    QStringList lines;
    for (const QString& line : loaderLines) {
        const QString photo = MissingFileText::pathOf(line);
        if (!photo.isEmpty() && !photos.contains(photo)) {
            photos << photo;
            lines << line;
        }
    }
    return lines;
}

QSize fitted(QSize full, int box)
{
    const double scale = std::min(double(box) / full.width(), double(box) / full.height());
    return QSize(std::max(1L, std::lround(full.width() * scale)), std::max(1L, std::lround(full.height() * scale)));
}
} // namespace

QSize GallerySpreadExport::pictureSize(const QString& size, QSize fullSize)
{
    if (fullSize.width() <= 0 || fullSize.height() <= 0)
        return QSize();
    const QString text = sizeText(size);
    if (text == kFull)
        return fullSize;
    return fitted(fullSize, text == kSmall ? 1024 : 2048);
}

QString GallerySpreadExport::sizeText(const QString& size)
{
    // The menu's texts compare without regard to case; any other is Medium.
    if (size.compare(kFull, Qt::CaseInsensitive) == 0)
        return kFull;
    if (size.compare(kSmall, Qt::CaseInsensitive) == 0)
        return kSmall;
    return kMedium;
}

QString GallerySpreadExport::fileName(int index)
{
    return QStringLiteral("Spread %1.jpg").arg(index + 1, 2, 10, QLatin1Char('0'));
}

QString GallerySpreadExport::exportSpread(ZeelAlbum& album, int index, const QString& size, QSize fullSize,
                                          double dpi, const QString& folder, QStringList& errors, bool skipOnLoaderMessage,
                                          QString* noRoom)
{
    if (index < 0 || index >= album.spreadCount())
        return QString();
    const QString path = QDir(folder).filePath(fileName(index));
    bool written = false;
    QString reason; // why a file could not be written: the system's reason, or memory
    QStringList missingLines;
    try {
        const QSize pixels = pictureSize(size, fullSize);
        if (!pixels.isEmpty()) {
            QStringList loaderLines;
            bool whole = true;
            try {
                album.prepareForZeel(index, loaderLines);
            } catch (const RuntimeException&) {
                // Partly prepared: drawn all the same, as the zeel run does,
                // unless the caller skips such a spread.
                whole = false;
            }
            // The report names the spread for the loader's other lines, but
            // a photo that is not there by its path, in the spread it is on.
            missingLines = missingIn(loaderLines);
            // The full-size pictures go again however the render ends.
            struct Release {
                ZeelAlbum& album;
                int index;
                ~Release() { album.restoreForRuntime(index); }
            } release{album, index};
            // Advice on photos that print (enlarged, no colour profile) is
            // no reason to leave a spread out.
            const bool skip = skipOnLoaderMessage && (!whole || album.unloadedPhotos() > 0);
            const QImage picture = skip ? QImage() : album.renderSpread(index, pixels.width(), pixels.height());
            if (!picture.isNull() && QFileInfo(folder).isDir()) {
                QFile::remove(path);
                ModuleImage::exportJpegVQ(picture, path, dpi, kJpegQuality, true);
                written = QFileInfo(path).size() > 0;
            }
        }
    } catch (const FolvaneException& e) {
        written = false;
        reason = e.systemReason();
    } catch (const std::bad_alloc&) {
        written = false;
        reason = QStringLiteral("there was not enough memory for its picture");
    }
    for (const QString& line : std::as_const(missingLines))
        errors << QStringLiteral("Spread %1: ").arg(index + 1) + line
                      + (written ? QStringLiteral(" (the missing-file picture is in its place)") : QString());
    if (written)
        return path;
    QFile::remove(path);
    if (FileErrors::isNoRoom(reason) && noRoom) {
        *noRoom = reason;
        return QString();
    }
    errors << QStringLiteral("Folvane wasn't able to create a picture to upload, skipping Spread %1").arg(index + 1)
                  + (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (") + reason + QStringLiteral(")."));
    return QString();
}

QString GallerySpreadExport::digestOf(const QString& file)
{
    QFile picture(file);
    if (!picture.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(ContentDigest::ofDescriptor(int(picture.handle())).toHex());
}
