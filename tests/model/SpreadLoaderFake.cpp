#include "SpreadLoaderFake.h"

#include "app/Exceptions.h"

#include <cmath>

namespace {
QSize scaledTo(QSize size, int longer)
{
    if (size.width() >= size.height())
        return QSize(longer, int(std::lround(double(size.height()) * longer / size.width())));
    return QSize(int(std::lround(double(size.width()) * longer / size.height())), longer);
}
} // namespace

SpreadLoaderFake::SpreadLoaderFake()
{
    PictureSource::install(
        [this](const QString& path, const QString& size, bool quiet, const QString& profile,
               const PictureSource::PrintLoad& print) -> std::optional<LoadedPicture> {
            const int reduction = print.reduction;
            calls << path + QLatin1Char(' ') + size + QLatin1Char(' ') + profile
                         + (quiet ? QStringLiteral(" quiet") : QStringLiteral(" loud"))
                         + (reduction > 1 ? QStringLiteral(" /%1").arg(reduction) : QString());
            if (failing.contains(path))
                throw RuntimeException(QStringLiteral("decoder failure"));
            if (missing.contains(path)) {
                if (size == QLatin1String("Full"))
                    return std::nullopt;
                QImage placeholder(320, 320, QImage::Format_ARGB32_Premultiplied);
                placeholder.fill(Qt::white);
                return LoadedPicture{placeholder, QStringLiteral("FILE MISSING"), {}, path};
            }
            if (unreadable.contains(path))
                return std::nullopt;
            QSize pixels = m_sizes.value(path, QSize(1600, 1200));
            if (size == QLatin1String("Medium"))
                pixels = scaledTo(pixels, 1280);
            else if (size != QLatin1String("Full"))
                pixels = scaledTo(pixels, 320);
            else if (reduction > 1)
                // As the decoder reduces: each side rounded up.
                pixels = QSize((pixels.width() + reduction - 1) / reduction,
                               (pixels.height() + reduction - 1) / reduction);
            QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::darkCyan);
            const QByteArray icc = noProfile.contains(path) ? QByteArray() : QByteArray("icc");
            return LoadedPicture{picture, QString(), icc, path};
        },
        [this](const QString& path) { return ImageFrame{m_sizes.value(path, QSize(1600, 1200)), false}; });
}

SpreadLoaderFake::~SpreadLoaderFake()
{
    PictureSource::restoreDefaults();
}

void SpreadLoaderFake::setFile(const QString& path, QSize size)
{
    m_sizes.insert(path, size);
}
