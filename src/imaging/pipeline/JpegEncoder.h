#pragma once
// libjpeg-turbo encoding of a QImage: quality, JFIF density in dots per inch
// and an embedded ICC profile. The file is written whole (WholeFile.h), so a
// failed export never leaves a half-written file in place, and one killed
// midway leaves only a temporary file recorded as the program's own.
#include "app/WholeFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

namespace JpegEncoder {

struct Settings {
    int quality = 92;       // 0..100
    int dotsPerInch = 72;   // JFIF density, unit 1 (dots per inch)
    QByteArray iccProfile;  // empty: no profile
    // An APP1 block written as it is (the "Exif" identifier included), ahead
    // of the profile; empty: none. One marker holds at most kMaxMarkerData
    // bytes: a larger block is refused (RuntimeException), never cut.
    QByteArray exif;
};

constexpr int kMaxMarkerData = 65533;

// Writes the picture's colour (an alpha picture's colour without its
// opacity). Throws IOException when the device fails, RuntimeException when
// the library reports an error.
void write(const QImage& picture, QIODevice& device, const Settings& settings);
// How the file takes its name (WholeFile.h): in the place of a file of that
// name, or only where the name is free; and whether it is only a step on the
// way to an output, recorded as this process's work.
struct Placing {
    WholeFile::Place place = WholeFile::Place::Replace;
    bool work = false;
};
// As write(), into the file at `path`. The IOException of a file that could
// not be made or put in place carries the system's error number (EEXIST: a
// name taken where it had to be free).
void writeFile(const QImage& picture, const QString& path, const Settings& settings, const Placing& placing = {});

} // namespace JpegEncoder
