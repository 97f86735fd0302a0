#include "editor/strip/StripThumbnail.h"

#include "app/Answers.h"
#include "app/MemoryShort.h"
#include "editor/strip/ExifCaptureDate.h"
#include "imaging/pipeline/JpegLoader.h"
#include "model/AlphaReads.h"

#include <QFileInfo>

StripThumbnail loadStripThumbnail(const QString& path, const QString& size)
{
    StripThumbnail thumb;
    const QFileInfo info(path);
    thumb.path = info.absoluteFilePath();
    // Messages the loader raises are kept for the caller, whatever thread
    // this runs on, so one import tells the user once.
    MessageSink::WarningCollector collector;
    const ModuleImage::LoadResult loaded = ModuleImage::loadJPEG(path, size, false);
    thumb.problems = collector.warnings();
    if (!loaded.ok())
        return thumb;
    thumb.picture = loaded.picture();
    // A load that gave no picture though the file gave one: Qt's picture
    // calls give a null picture where it found no memory.
    if (thumb.picture.isNull())
        return stripThumbnailWithoutMemory(path);
    thumb.wholeAlpha = AlphaReads::readWhole(thumb.picture);
    thumb.warning = loaded.importer->WarningMessage;
    thumb.fault = loaded.fault;
    thumb.damaged = loaded.importer->Damaged;
    const QByteArray& exif = loaded.importer->ExifData;
    if (!exif.isEmpty()) {
        thumb.captured = ExifCaptureDate::fromExifBlock(exif);
        thumb.orientationUnreadable = !ExifCaptureDate::hasTiffDirectory(exif);
    }
    if (!thumb.captured && info.exists()) {
        const QDateTime born = info.birthTime();
        thumb.captured = born.isValid() ? born : info.lastModified();
    }
    return thumb;
}

StripThumbnail stripThumbnailWithoutMemory(const QString& path)
{
    StripThumbnail thumb;
    const QFileInfo info(path);
    thumb.path = info.absoluteFilePath();
    thumb.problems << MemoryShort::photoNotLoadedText(info.fileName());
    return thumb;
}
