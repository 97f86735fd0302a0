#pragma once
// What the spread's picture levels need to know of an item, and the one way
// they load a picture: through the model's picture hook, and always quiet
// off the GUI thread (a worker must never raise a box).
#include "model/Layer.h"
#include "model/PictureSource.h"

#include <optional>

namespace SpreadItems {

// A text item: its path holds the text marker and it has its text box.
bool isTextItem(const Layer& item);
// A colour item: its path holds the colour marker and it has its colour box.
bool isColourItem(const Layer& item);
// Neither: an image item, the only kind that reads pictures from files.
bool isImageItem(const Layer& item);

std::optional<LoadedPicture> load(const QString& file, const QString& size, bool quiet,
                                  const QString& profile = QStringLiteral("sRGB"),
                                  const PictureSource::PrintLoad& print = {});

// Gives a spread's background image the picture a load of its file brought.
// A load that found the file missing marks it missing instead, as a missing
// photo is: it shows the one missing-file picture and keeps its crop as read,
// never the loader's stand-in cut to that crop nor the picture it held
// before. One held as missing whose file gives its picture now takes it.
// True when it took a picture.
bool takeBackgroundLoad(Layer& background, const std::optional<LoadedPicture>& loaded);

} // namespace SpreadItems
