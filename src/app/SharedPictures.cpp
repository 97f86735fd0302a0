#include "app/SharedPictures.h"

#include <QColorSpace>

#include <limits>

namespace SharedPictures {

namespace {
// A decode that lives: its number (an address is used again once its decode
// has gone) and what it covers from its first pixel on. A picture that reads
// part of a decode where it lies (a cut at its top left corner) starts at
// the same address and is other pixels all the same.
struct Decode {
    qint64 number = 0;
    QSize size;
    qsizetype bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;

    bool isWholly(const QImage& picture) const
    {
        return picture.size() == size && picture.bytesPerLine() == bytesPerLine && picture.format() == format;
    }
};

// The pixels of the decodes that live, by their address.
struct Decodes {
    std::mutex mutex;
    QHash<const uchar*, Decode> numbers;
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
        all.numbers.insert(held->constBits(), Decode{++all.next, held->size(), held->bytesPerLine(), held->format()});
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
    return found == all.numbers.constEnd() || !found->isWholly(picture)
               ? picture.cacheKey()
               : std::numeric_limits<qint64>::min() + found->number;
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
