#pragma once
// One thumbnail of the image strip, loaded through the image pipeline at
// "Small" (the decoder's one-eighth reduction) or "Medium" size in sRGB,
// with what the strip keeps beside it. Touches no widget: callable from any
// thread.
#include "app/PhotoFault.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

struct StripThumbnail {
    QString path;     // the file's absolute path
    QImage picture;   // null when the file could not be loaded
    QString warning;  // the loader's warning ("FILE MISSING" for a missing file)
    PhotoFault fault = PhotoFault::None; // why the file gives no picture, when it gives none
    std::optional<QDateTime> captured; // EXIF capture moment, else the file's date
    // The file has an EXIF block but no readable image directory, so its
    // orientation cannot be read.
    bool orientationUnreadable = false;
    // Part of the picture is grey: the file ends early or its data breaks.
    bool damaged = false;
    // What the loader would have told the user when no picture came back.
    QStringList problems;
    // Every pixel of the picture holds full alpha (read where it was made,
    // for the window's thread to cut it in place without reading it).
    bool wholeAlpha = false;

    bool ok() const { return !picture.isNull(); }
};

// `size` is "Small" or "Medium" (the loader's names).
StripThumbnail loadStripThumbnail(const QString& path, const QString& size = QStringLiteral("Small"));

// The thumbnail not made for a photo whose load found no memory: no
// picture, and the one problem that says so by the photo's name.
StripThumbnail stripThumbnailWithoutMemory(const QString& path);
