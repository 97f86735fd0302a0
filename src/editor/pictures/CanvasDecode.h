#pragma once
// The decode of one photo for the editor's canvas, on a worker thread: the
// photo read at a DCT reduction (CanvasPictureNeeds), converted into sRGB and
// turned upright, whole, in the premultiplied form a layer draws its cut in
// (the cut of the whole picture then shares it). Nothing is shown from the worker: a file that gives
// no picture that way is loaded as the editor always loaded it, at "Medium"
// (a missing or damaged file gives the missing-file placeholder), and what
// that load would have told the user comes back as messages for the GUI
// thread to show.
#include "app/PhotoFault.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace CanvasDecode {

struct Decoded {
    QImage picture;      // null when the file gave none
    bool missing = false; // the picture is the missing-file placeholder
    PhotoFault fault = PhotoFault::None; // why, when it is
    QStringList messages;
};

// `reduction` 1, 2, 4 or 8 decodes at that fraction of the stored size;
// 0 loads "Medium". `colorProfile` is the "ColorProfile" setting, read on
// the GUI thread when the decode is handed over (a worker never reads the
// preference store). Any thread.
Decoded decode(const QString& path, int reduction, const QString& colorProfile);

// The same decode scaled down, smoothly, to `fit` (keeping its shape) when
// it is larger: for a picture drawn once (CanvasPictureNeeds::ofOneDrawing),
// so that only what the drawing shows is held. An empty `fit` keeps it as
// decoded. Any thread.
Decoded decode(const QString& path, int reduction, QSize fit, const QString& colorProfile);

} // namespace CanvasDecode
