// The album project of folvane-new-album, written by the program's own
// project writer so it opens exactly as an album made in the program.
#include "NewAlbum.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"

#include <QDir>
#include <QFileInfo>

namespace NewAlbum {

bool writeAlbum(const Request& request, QString& error)
{
    const QFileInfo target(request.projectFile);
    if (target.exists()) {
        error = QStringLiteral("%1 exists already; choose another name (it is never replaced)")
                    .arg(target.absoluteFilePath());
        return false;
    }
    if (!QDir().mkpath(target.absolutePath())) {
        error = QStringLiteral("cannot make the folder %1").arg(target.absolutePath());
        return false;
    }

    FolvaneProject album;
    album.Name = target.completeBaseName();
    // Width is the whole spread, Height one page's height (the same).
    album.setWidth(request.spreadSize.width());
    album.setHeight(request.spreadSize.height());
    album.DPI = request.dpi;
    album.Units = QStringLiteral("Inches");
    for (int i = 0; i < request.spreads; ++i) {
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        spread->Order = i;
        spread->bgColor = Color::rgb(255, 255, 255);
        album.Spreads << spread;
    }
    album.vqp = target.absoluteFilePath();
    if (!album.save(false, QString())) {
        error = QStringLiteral("could not write %1").arg(target.absoluteFilePath());
        return false;
    }
    return true;
}

} // namespace NewAlbum
