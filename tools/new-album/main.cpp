// folvane-new-album: writes a first album project (and sample photos) so the
// program can be tried before its album-creation windows exist.
#include "NewAlbum.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString error;
    const auto request = NewAlbum::parseArguments(app.arguments().mid(1), error);
    if (!request) {
        std::fprintf(stderr, "folvane-new-album: %s\n\n%s", qPrintable(error), qPrintable(NewAlbum::usage()));
        return 2;
    }
    if (!NewAlbum::writeAlbum(*request, error)) {
        std::fprintf(stderr, "folvane-new-album: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("Album written: %s (%d spreads of %dx%d pixels at %g dpi)\n", qPrintable(request->projectFile),
                request->spreads, request->spreadSize.width(), request->spreadSize.height(), request->dpi);
    if (request->photoCount > 0) {
        const QStringList photos = NewAlbum::writeSamplePhotos(request->photoFolder, request->photoCount, error);
        if (photos.size() != request->photoCount) {
            std::fprintf(stderr, "folvane-new-album: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("Sample photos written: %d in %s\n", int(photos.size()), qPrintable(request->photoFolder));
    }
    return 0;
}
