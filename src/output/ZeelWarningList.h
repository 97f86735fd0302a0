#pragma once
// The list a zeel run ends with, as the photographer reads it: the photos
// not found first, each once (their cells printed the missing-file
// picture); then the run's own lines; then the loaders' other lines in the
// order they came, where the photos without a colour profile, one cause
// however many photos, are said in one line.
#include <QStringList>

namespace ZeelWarningList {

QStringList ending(const QStringList& runLines, const QStringList& loaderLines);

} // namespace ZeelWarningList
