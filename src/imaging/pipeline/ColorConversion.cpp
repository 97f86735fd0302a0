#include "imaging/pipeline/ColorConversion.h"

#include "app/Answers.h"
#include "imaging/pipeline/ColorTransform.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/JpegImporter.h"
#include "imaging/pipeline/ResourceProfiles.h"

#include <QList>
#include <QMutex>
#include <new>

namespace {
// Building a transform costs milliseconds (Little CMS precomputes it); the
// frames of one run mostly share a camera's profile, so the last few are
// kept. A transform is used by several threads at once, row bands apart.
ColorTransform cachedTransform(const QByteArray& sourceBytes, const QByteArray& destinationBytes)
{
    struct Kept {
        QByteArray source;
        QByteArray destination;
        ColorTransform transform;
    };
    static QMutex lock;
    static QList<Kept> kept;
    {
        QMutexLocker locker(&lock);
        for (const Kept& k : std::as_const(kept))
            if (k.source == sourceBytes && k.destination == destinationBytes)
                return k.transform;
    }
    const IccProfile source = IccProfile::fromBytes(sourceBytes);
    const IccProfile destination = IccProfile::fromBytes(destinationBytes);
    if (!source.isValid() || !destination.isValid() || source.colorSpace() != cmsSigRgbData)
        return {};
    ColorTransform transform = ColorTransform::forPictures(source, destination);
    if (!transform.isValid())
        return transform;
    QMutexLocker locker(&lock);
    kept.prepend(Kept{sourceBytes, destinationBytes, transform});
    constexpr int kKeep = 4;
    while (kept.size() > kKeep)
        kept.removeLast();
    return transform;
}

QByteArray destinationFor(bool toSrgb, const QString& colorProfile)
{
    return toSrgb ? ResourceProfiles::sRGB() : ResourceProfiles::workingProfile(colorProfile);
}

// With `reuse` a picture in Format_RGB32 is converted in its own pixels and
// handed back, and the importer no longer holds it: the loader passes it, as
// it replaces the importer's picture with the result anyway.
QImage convertFromEmbeddedProfile(JpegImporter* importer, const QByteArray& destinationBytes,
                                  const QString& colorProfile, bool reuse = false)
{
    if (!importer || importer->Picture.isNull())
        return {};
    const IccProfile destination = IccProfile::fromBytes(destinationBytes);
    const IccProfile source = IccProfile::fromBytes(importer->ProfileData);
    if (!source.isValid())
        return importer->Picture;
    switch (source.colorSpace()) {
    case cmsSigGrayData:
        return importer->Picture;
    case cmsSigCmykData:
        return ModuleImage::convertCMYKtoSRGB(importer, colorProfile);
    default:
        break;
    }
    if (!destination.isValid())
        return importer->Picture;
    const ColorTransform transform = ColorTransform::forPictures(source, destination);
    if (!transform.isValid())
        return importer->Picture;
    if (reuse && importer->Picture.format() == QImage::Format_RGB32) {
        QImage own = std::move(importer->Picture);
        importer->Picture = QImage();
        transform.convertPictureInPlace(own);
        return own;
    }
    const QImage converted = transform.convertPicture(importer->Picture);
    return converted.isNull() ? importer->Picture : converted;
}
} // namespace

QImage ModuleImage::convertTosRGB(JpegImporter* importer)
{
    if (!importer || importer->Picture.isNull())
        return {};
    return convertTosRGB(importer, ImagingPreferences::colorProfile());
}

QImage ModuleImage::convertTosRGB(JpegImporter* importer, const QString& colorProfile)
{
    return convertFromEmbeddedProfile(importer, ResourceProfiles::sRGB(), colorProfile);
}

QImage ModuleImage::convertToSelectedProfile(JpegImporter* importer)
{
    if (!importer || importer->Picture.isNull())
        return {};
    return convertToSelectedProfile(importer, ImagingPreferences::colorProfile());
}

QImage ModuleImage::convertToSelectedProfile(JpegImporter* importer, const QString& colorProfile)
{
    return convertFromEmbeddedProfile(importer, ResourceProfiles::workingProfile(colorProfile), colorProfile);
}

QImage ModuleImage::convertLoadedPicture(JpegImporter& importer, bool toSrgb, const QString& colorProfile)
{
    return convertFromEmbeddedProfile(&importer,
                                      toSrgb ? ResourceProfiles::sRGB() : ResourceProfiles::workingProfile(colorProfile),
                                      colorProfile, true);
}

bool ModuleImage::canConvertLater(const JpegImporter& importer, bool toSrgb, const QString& colorProfile)
{
    if (importer.Picture.isNull() || importer.Picture.format() != QImage::Format_RGB32 || importer.ProfileData.isEmpty())
        return false;
    return cachedTransform(importer.ProfileData, destinationFor(toSrgb, colorProfile)).isValid();
}

QImage ModuleImage::convertFrame(QImage frame, const QByteArray& sourceProfile, const QString& target,
                                 const QString& colorProfile)
{
    if (frame.isNull() || sourceProfile.isEmpty())
        return frame;
    const bool toSrgb = target.compare(QLatin1String("sRGB"), Qt::CaseInsensitive) == 0;
    const ColorTransform transform = cachedTransform(sourceProfile, destinationFor(toSrgb, colorProfile));
    if (!transform.isValid())
        return frame;
    if (frame.format() == QImage::Format_ARGB32_Premultiplied) {
        // A photo's frame is opaque: its premultiplied pixels are its colours,
        // and the alpha byte is carried through as the fourth byte.
        uchar* bits = frame.bits();
        if (!bits)
            throw std::bad_alloc();
        QImage view(bits, frame.width(), frame.height(), frame.bytesPerLine(), QImage::Format_RGB32);
        transform.convertPictureInPlace(view);
        return frame;
    }
    if (frame.format() != QImage::Format_RGB32)
        frame = frame.convertToFormat(QImage::Format_RGB32);
    transform.convertPictureInPlace(frame);
    return frame;
}

QImage ModuleImage::convertCMYKtoSRGB(JpegImporter* importer)
{
    if (!importer || importer->Picture.isNull())
        return {};
    return convertCMYKtoSRGB(importer, ImagingPreferences::colorProfile());
}

QImage ModuleImage::convertCMYKtoSRGB(JpegImporter* importer, const QString& colorProfile)
{
    if (!importer || importer->Picture.isNull())
        return {};
    const QImage picture = importer->Picture;
    const IccProfile destination = IccProfile::fromBytes(ResourceProfiles::workingProfile(colorProfile));
    const IccProfile source = IccProfile::fromBytes(importer->ProfileData);
    if (!source.isValid())
        return picture;

    // The raw four-byte samples, as stored (inverted by the Adobe convention).
    importer->Mode = JpegImporter::kModeRawSamples;
    importer->Import();
    QByteArray samples = importer->PictureData;
    const int width = importer->Width;
    const int height = importer->Height;
    // Back to ordinary decoding; Picture still holds the ordinary decode.
    importer->Mode = JpegImporter::kModePicture;
    importer->PictureData = QByteArray();
    importer->Width = picture.width();
    importer->Height = picture.height();

    // Only four samples a pixel over the whole picture are converted.
    if (width < 1 || height < 1 || samples.size() < qsizetype(width) * height * 4)
        return picture;
    uchar* bytes = reinterpret_cast<uchar*>(samples.data());
    for (qsizetype i = 0, n = samples.size(); i < n; ++i)
        bytes[i] = uchar(255 - bytes[i]);

    if (!destination.isValid())
        return picture;
    const ColorTransform transform = ColorTransform::forCmykSamples(source, destination);
    if (!transform.isValid())
        return picture;
    const QImage converted = transform.convertCmykSamples(samples, width, height);
    if (converted.isNull()) {
        MessageSink::show(QStringLiteral("Unable to convert colour profile: "));
        return picture;
    }
    return converted;
}
