#pragma once
// The floor the benchmarks compare against: a JPEG file read into memory and
// decoded by libjpeg-turbo alone, at 1/denominator of its size, into `pixels`.
#include <QImage>
#include <QString>

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace BareJpeg {
void decode(const QString& path, std::vector<unsigned char>& pixels, int denominator = 1,
            J_COLOR_SPACE space = JCS_RGB);
// The same, into a buffer of its own.
void decode(const QString& path, int denominator = 1, J_COLOR_SPACE space = JCS_RGB);
// The same into a Format_RGB32 picture allocated as the program allocates its
// large pictures (app/PictureMemory: their own mapping, huge pages); null when
// the file cannot be read.
QImage decodePicture(const QString& path, int denominator = 1);
// The stored frame size from the header alone; empty when unreadable.
QSize storedSize(const QString& path);
} // namespace BareJpeg
