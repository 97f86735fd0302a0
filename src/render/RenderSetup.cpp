#include "render/RenderSetup.h"

#include "app/Answers.h"
#include "app/ImageFileSizes.h"
#include "imaging/pipeline/ColorConversion.h"
#include "imaging/pipeline/ImageProbes.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/OutputSharpening.h"
#include "model/GroupHooks.h"
#include "model/PictureSource.h"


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
    // The working profile as this thread reads it, once (it is part of what
    // decides the pixels: PictureSource shares a picture by it).
    options.colorProfile = ImagingPreferences::colorProfile();
    const ModuleImage::LoadResult result = ModuleImage::loadJPEG(path, size, options);
    // A file missing or giving no picture at "Full" is told apart from a
    // failure that has nothing to do with the file (memory, say). A quiet
    // load's problems belong to the running job's warnings: PictureSource
    // tells the lines of a picture to everyone it gives it to.
    if (!result.ok()) {
        if (!result.fileGivesNoPicture) {
            for (const QString& line : result.warnings)
                MessageSink::show(line);
            return std::nullopt;
        }
        LoadedPicture none{QImage(), QStringLiteral("FILE MISSING"), {}, path, false, result.fault};
        none.lines = result.warnings;
        return none;
    }
    const JpegImporter& importer = *result.importer;
    LoadedPicture loaded{importer.Picture, importer.WarningMessage, importer.ProfileData,
                         importer.File.isEmpty() ? path : importer.File, result.colourPending, result.fault};
    loaded.lines = result.warnings;
    return loaded;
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
    // The settings besides the file and the size that decide a loaded
    // picture's pixels, as the loading thread reads them.
    PictureSource::installPixelSettings([] { return ImagingPreferences::colorProfile(); });
    // Gone, not a regular file, or emptied: nothing to show any more.
    PictureSource::installGoneCheck([](const QString& path) {
        const FileState file = ImageFileSizes::stateThisStep(path);
        return !file.regular || file.size == 0;
    });
    installSharpening();
    GroupHooks::installColourConverter([](QImage frame, const QByteArray& sourceProfile, const QString& target) {
        return ModuleImage::convertFrame(std::move(frame), sourceProfile, target, ImagingPreferences::colorProfile());
    });
}
