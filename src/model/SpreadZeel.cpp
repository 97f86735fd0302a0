// Raising a spread to "Full" pictures before its output render, with the
// pixelation and colour-profile warnings of each image.
#include "model/Spread.h"

#include "app/Answers.h"
#include "model/SpreadItems.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {
// An image printed more than this many times its cropped pixels pixelates.
constexpr double kEnlargementLimit = 1.2;

QString fileNameOf(const LoadedPicture& loaded, const Layer& item)
{
    return QFileInfo(loaded.file.isEmpty() ? item.ImagePath : loaded.file).fileName();
}
} // namespace

bool Spread::prepareForZeel(bool quiet)
{
    const QString spreadNumber = QString::number(Order + 1);
    try {
        for (const ZeelGroupPtr& group : ZeelGroups) {
            if (!group || !group->baseLayer)
                continue;
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                if (!item)
                    continue;
                if (!SpreadItems::isImageItem(*item)) {
                    item->shouldSharpen = false;
                    continue;
                }
                // The crop's share of the picture, taken while the item still
                // holds its run-time picture.
                const bool heldPicture = !item->origPicture().isNull();
                double cw = item->cpw();
                double ch = item->cph();

                const auto loaded = SpreadItems::load(item->ImagePath, QStringLiteral("Full"), quiet,
                                                      QStringLiteral("SelectedProfile"));
                if (loaded && !loaded->picture.isNull()) {
                    const double fullWidth = loaded->picture.width();
                    const double fullHeight = loaded->picture.height();
                    item->hasChanged = true;
                    item->setPwithoutshanking(loaded->picture);
                    if (!heldPicture) {
                        // Without a run-time picture the crop was on the file
                        // basis; its share is known once it is in full pixels.
                        cw = item->pictureCropWidth / fullWidth;
                        ch = item->pictureCropHeight / fullHeight;
                    }
                    const QString name = fileNameOf(*loaded, *item);

                    // No drawn size yet means no measure of the print size.
                    const double scale = spreadRTScale;
                    if (scale > 0 && cw > 0 && ch > 0) {
                        const double w = item->Width / scale;
                        const double h = item->Height / scale;
                        const double croppedWidth = fullWidth * cw;
                        const double croppedHeight = fullHeight * ch;
                        if (w > kEnlargementLimit * croppedWidth || h > kEnlargementLimit * croppedHeight) {
                            const double ratio = std::max(w / croppedWidth, h / croppedHeight);
                            MessageSink::show(name + QStringLiteral(" on Spread ") + spreadNumber
                                              + QStringLiteral(" has been scaled to ")
                                              + QString::number(std::llround(ratio * 100))
                                              + QStringLiteral("%, this may cause pixelation "));
                        }
                    }
                    if (loaded->profileData.isEmpty())
                        MessageSink::show(QStringLiteral("Color Profile warning : ") + name
                                          + QStringLiteral(" on Spread ") + spreadNumber
                                          + QStringLiteral(" is missing a color profile.  We will assume it is sRGB."));

                    item->p();
                    item->freeMPmemory();
                }
                item->shouldSharpen = true;
            }
        }
        if (BGimage && !BGimage->ImagePath.isEmpty()) {
            const auto loaded = SpreadItems::load(BGimage->ImagePath, QStringLiteral("Full"), quiet,
                                                  QStringLiteral("sRGB"));
            if (loaded && !loaded->picture.isNull()) {
                BGimage->setPwithoutshanking(loaded->picture);
                BGimage->hasChanged = true;
                BGimage->shouldSharpen = true;
            }
        }
    } catch (const std::exception&) {
        // The items not reached keep their run-time pictures; the run must
        // not print them without saying so.
        MessageSink::show(zeelErrorLine());
        return false;
    }
    return true;
}
