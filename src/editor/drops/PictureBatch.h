#pragma once
// Loads the pictures of dropped files at the "Medium" size in sRGB on
// worker threads while the GUI thread keeps handling events, reporting
// progress on the GUI thread as each file finishes.
#include <QHash>
#include <QImage>
#include <QStringList>
#include <functional>

namespace PictureBatch {

// done counts finished files (1 … total).
using Progress = std::function<void(qint64 done, qint64 total)>;

// Every file that loads, by the path as given. Call on the GUI thread.
QHash<QString, QImage> loadMedium(const QStringList& files, const Progress& progress);

} // namespace PictureBatch
