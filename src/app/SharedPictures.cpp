#include "app/SharedPictures.h"

#include <QColorSpace>

#include <limits>

namespace SharedPictures {

namespace {
// The pixels of the decodes that live, by their address, with a number of
// their own (an address is used again once its decode has gone).
struct Decodes {
    std::mutex mutex;
    QHash<const uchar*, qint64> numbers;
    qint64 next = 0;
};

Decodes& decodes()
{
    // Never taken apart: a worker still at its work as the program ends
    // reaches it until the process is gone.
    static Decodes* const instance = new Decodes;
    return *instance;
}
} // namespace

std::shared_ptr<const QImage> decodeOf(QImage picture)
{
    auto* held = new QImage(std::move(picture));
    {
        Decodes& all = decodes();
        std::lock_guard lock(all.mutex);
        all.numbers.insert(held->constBits(), ++all.next);
    }
    return std::shared_ptr<const QImage>(held, [](const QImage* gone) {
        {
            Decodes& all = decodes();
            std::lock_guard lock(all.mutex);
            all.numbers.remove(gone->constBits());
        }
        delete gone;
    });
}

qint64 identityOf(const QImage& picture)
{
    if (picture.isNull())
        return 0;
    Decodes& all = decodes();
    std::lock_guard lock(all.mutex);
    const auto found = all.numbers.constFind(picture.constBits());
    // Apart from every cache key, which is not negative.
    return found == all.numbers.constEnd() ? picture.cacheKey() : std::numeric_limits<qint64>::min() + *found;
}

Key keyOf(const QString& path, const QString& size)
{
    return Key{path, ImageFileSizes::stateOf(path), size};
}

QImage viewOf(std::shared_ptr<const QImage> decoded)
{
    if (!decoded || decoded->isNull())
        return QImage();
    const QImage& pixels = *decoded;
    // The view keeps the decode alive through its clean-up, which runs when
    // the last copy of the view goes; being read-only, a view is copied
    // before anything is drawn into it, never written through.
    auto* holder = new std::shared_ptr<const QImage>(std::move(decoded));
    QImage view(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format(),
                [](void* held) { delete static_cast<std::shared_ptr<const QImage>*>(held); }, holder);
    if (view.isNull()) {
        delete holder;
        return QImage();
    }
    view.setColorSpace(pixels.colorSpace());
    view.setDevicePixelRatio(pixels.devicePixelRatio());
    view.setDotsPerMeterX(pixels.dotsPerMeterX());
    view.setDotsPerMeterY(pixels.dotsPerMeterY());
    if (pixels.format() == QImage::Format_Indexed8 || pixels.format() == QImage::Format_Mono
        || pixels.format() == QImage::Format_MonoLSB)
        view.setColorTable(pixels.colorTable());
    return view;
}

} // namespace SharedPictures
