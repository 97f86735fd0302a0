#pragma once
// Making a first album project without the album-creation windows: an album
// of empty spreads written through the program's own project writer, and
// optionally a folder of colourful sample JPEG files to drop on it.
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace NewAlbum {

struct Request {
    QString projectFile;     // the .Folvane file to write
    QSize spreadSize{7200, 3600}; // pixels of a whole spread (two pages)
    double dpi = 300;
    int spreads = 10;
    QString photoFolder;     // empty: no sample photos
    int photoCount = 0;
};

// The request of a command line (the arguments after the program's name),
// or nothing when the arguments are not understood; error then says why.
std::optional<Request> parseArguments(const QStringList& arguments, QString& error);
QString usage();

// Writes the album project. False with error set when the file exists
// already (it is never replaced) or cannot be written.
bool writeAlbum(const Request& request, QString& error);

// Writes count JPEG files "Sample 01.jpg", … of varied aspect ratios, their
// long edge longEdge pixels, into folder (made when missing); the paths
// written. An existing sample file is never replaced: error then names it
// and nothing more is written.
QStringList writeSamplePhotos(const QString& folder, int count, QString& error, int longEdge = 1600);

} // namespace NewAlbum
