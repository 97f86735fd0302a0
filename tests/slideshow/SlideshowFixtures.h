#pragma once
// Small albums of one-photo spreads and image files written at test time,
// and the clean-up of the slideshow's single windows between tests.
#include "support/Patience.h"
#include "model/FolvaneProject.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace SlideshowFixtures {

// A flat-coloured JPEG of the size at folder/name; its path.
QString writePhoto(const QString& folder, const QString& name, QSize size, const QColor& colour = QColor(200, 80, 40));
// A CMYK JPEG.
QString writeCmykPhoto(const QString& folder, const QString& name, QSize size);

// An album of 7200 × 3600 output pixels whose spread i holds one group with
// the photo folder/"p<i>.jpg" (written unless `missing` names that index).
std::shared_ptr<FolvaneProject> album(const QString& folder, int spreads, int missing = -1);

// Closes the slideshow and preview windows, lets them go and waits for
// the renders under way.
void closeWindows();

// Waits (processing events) until done() or the time is up.
bool waitUntil(const std::function<bool()>& done, int milliseconds = Patience::kMs);

} // namespace SlideshowFixtures
