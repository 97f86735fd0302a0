#pragma once
// Questions about an image file answered from its header, without decoding
// the picture.
#include "app/ImageFileSizes.h"

#include <QSize>
#include <QString>

class JpegImporter;

namespace ModuleImage {
// A text that identifies the embedded ICC profile (equal texts mean the same
// profile: same profile ID, or without IDs the same description and data);
// "No Profile Found" when there is none or the file cannot be read.
QString getProfileName(const QString& file);

// The stored frame size of a JPEG file, 0 when it cannot be read. A given
// file takes precedence over the importer's file; the importer is untouched.
int imagefileHeight(const JpegImporter* importer, const QString& file = QString());
int imagefileWidth(const JpegImporter* importer, const QString& file = QString());

// The frame a JPEG file stores and whether its orientation tag turns it on
// its side; an invalid frame when the header cannot be read.
ImageFrame fileFrame(const QString& file);

// The size of the picture a JPEG file gives once it is turned upright by its
// orientation tag: the stored frame size, its sides exchanged for the tags
// 5 to 8. This is the size every loaded picture of the file has the shape
// of. An empty size when the header cannot be read.
QSize uprightFileSize(const QString& file);
} // namespace ModuleImage
