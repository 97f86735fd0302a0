#include "render/RenderSetup.h"

#include "app/Answers.h"
#include "imaging/pipeline/ColorConversion.h"
#include "imaging/pipeline/ImageProbes.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/OutputSharpening.h"
#include "model/GroupHooks.h"
#include "model/PictureSource.h"

#include <QFileInfo>

namespace {
std::optional<LoadedPicture> loadThroughPipeline(const QString& path, const QString& size, bool quiet,
                                                 const QString& profile, const PictureSource::PrintLoad& print)
{
    ModuleImage::LoadOptions options;
    options.collectWarnings = quiet;
    options.printReduction = print.reduction;
    options.colourAfterCut = print.colourAfterCut;
    options.printRowsFrom = print.rowsFrom;
    options.printRowsTo = print.rowsTo;
    if (!profile.isEmpty())
        options.target = profile;
    const ModuleImage::LoadResult result = ModuleImage::loadJPEG(path, size, options);
    // A quiet load's problems belong to the running job's warnings.
    for (const QString& line : result.warnings)
        MessageSink::show(line);
    // A file missing or giving no picture at "Full" is told apart from a
    // failure that has nothing to do with the file (memory, say).
    if (!result.ok())
        return result.fileGivesNoPicture ? std::optional(LoadedPicture{QImage(), QStringLiteral("FILE MISSING"), {},
                                                                       path, false, result.fault})
                                         : std::nullopt;
    const JpegImporter& importer = *result.importer;
    return LoadedPicture{importer.Picture, importer.WarningMessage, importer.ProfileData,
                         importer.File.isEmpty() ? path : importer.File, result.colourPending, result.fault};
}

ImageFrame probeThroughPipeline(const QString& path)
{
    return ModuleImage::fileFrame(path);
}
} // namespace

GroupHooks::Sharpener RenderSetup::sharpenerFor(const Sharpening& settings)
{
    return [settings](QImage frame) { return ModuleImage::sharpenImage(std::move(frame), settings); };
}

void RenderSetup::installSharpening()
{
    GroupHooks::installSharpener([](QImage frame) {
        return ModuleImage::sharpenImage(std::move(frame), ImagingPreferences::sharpening());
    });
}

void RenderSetup::installImagePipeline()
{
    PictureSource::install(loadThroughPipeline, probeThroughPipeline);
    // Gone, not a regular file, or emptied: nothing to show any more.
    PictureSource::installGoneCheck([](const QString& path) {
        const QFileInfo file(path);
        return !file.isFile() || file.size() == 0;
    });
    installSharpening();
    GroupHooks::installColourConverter([](QImage frame, const QByteArray& sourceProfile, const QString& target) {
        return ModuleImage::convertFrame(std::move(frame), sourceProfile, target, ImagingPreferences::colorProfile());
    });
}
