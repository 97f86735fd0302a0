#include "slideshow/PreviewPictures.h"

#include "imaging/pipeline/ColorConversion.h"
#include "imaging/pipeline/ImageProbes.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/JpegLoader.h"
#include "slideshow/PreviewComposition.h"
#include "prefs/WorkerSettings.h"
#include "slideshow/SlideshowWorkers.h"

#include <QPointer>

PreviewPictures::PreviewPictures(QObject* parent)
    : QObject(parent)
{
}

void PreviewPictures::setBufferSize(QSize size)
{
    if (size == m_buffer)
        return;
    m_buffer = size;
    clear();
}

void PreviewPictures::clear()
{
    ++m_generation;
    m_ready.clear();
    m_inFlight.clear();
    m_centre = -1;
}

std::optional<PreviewPicture> PreviewPictures::ready(qint64 index, const QString& file) const
{
    const auto found = m_ready.constFind(index);
    if (found == m_ready.constEnd() || found->file != file)
        return std::nullopt;
    return *found;
}

void PreviewPictures::want(qint64 index, const std::function<QString(qint64)>& pathAt)
{
    m_centre = index;
    for (auto it = m_ready.begin(); it != m_ready.end();) {
        if (it.key() < index - 1 || it.key() > index + 1)
            it = m_ready.erase(it);
        else
            ++it;
    }
    for (qint64 i : {index, index + 1, index - 1}) {
        const QString file = pathAt(i);
        if (file.isEmpty() || ready(i, file) || m_inFlight.value(i) == file)
            continue;
        start(i, file);
    }
}

namespace {
PreviewPicture load(const QString& file, QSize buffer, bool aloud)
{
    PreviewPicture result;
    result.file = file;
    result.imageSize = ModuleImage::uprightFileSize(file);
    const QRect box = PreviewComposition::fitted(buffer, result.imageSize);
    result.denominator = PreviewComposition::decodeDenominator(result.imageSize, box.size());
    ModuleImage::LoadOptions options;
    options.collectWarnings = !aloud;
    options.target = QStringLiteral("sRGB");
    options.printReduction = result.denominator;
    // The colours are converted once the picture has its fitted size.
    options.colourAfterCut = true;
    const ModuleImage::LoadResult loaded = ModuleImage::loadJPEGNow(file, QStringLiteral("Full"), options);
    QImage picture = loaded.picture();
    if (!loaded.ok() || picture.isNull())
        return result;
    // A file chosen in place of a missing one has a size of its own.
    if (result.imageSize.isEmpty() || loaded.importer->File != file)
        result.imageSize = picture.size() * result.denominator;
    const QRect fitted = PreviewComposition::fitted(buffer, result.imageSize);
    if (!fitted.isEmpty()) {
        result.fitted = picture.scaled(fitted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (loaded.colourPending)
            result.fitted = ModuleImage::convertFrame(result.fitted, loaded.importer->ProfileData, options.target,
                                                      ImagingPreferences::colorProfile());
    }
    result.ok = true;
    return result;
}
} // namespace

PreviewPicture PreviewPictures::decode(const QString& file, QSize buffer)
{
    try {
        return load(file, buffer, false);
    } catch (const std::exception&) {
        PreviewPicture failed;
        failed.file = file;
        return failed;
    }
}

PreviewPicture PreviewPictures::decodeAloud(const QString& file, QSize buffer)
{
    return load(file, buffer, true);
}

void PreviewPictures::start(qint64 index, const QString& file)
{
    m_inFlight.insert(index, file);
    ++m_started;
    const quint64 generation = m_generation;
    const QSize buffer = m_buffer;
    QPointer<PreviewPictures> self(this);
    // Converted with the settings as they are now: the store is the GUI
    // thread's.
    SlideshowWorkers::runHandingBack<PreviewPicture>(
        self,
        [file, buffer, settings = WorkerSettings::now()] {
            const WorkerSettings::StandIn asStarted(settings);
            return decode(file, buffer);
        },
        // The picture not made, as a decode that fails gives it.
        [file] {
            PreviewPicture failed;
            failed.file = file;
            return failed;
        },
        [generation, index](PreviewPictures& p, PreviewPicture picture) {
            if (generation != p.m_generation || p.m_inFlight.value(index) != picture.file)
                return;
            p.m_inFlight.remove(index);
            if (index < p.m_centre - 1 || index > p.m_centre + 1)
                return;
            p.m_ready.insert(index, picture);
            emit p.arrived(index);
        });
}
