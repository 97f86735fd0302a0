#include "PipelineHooks.h"

#include "app/Answers.h"
#include "imaging/pipeline/ImageProbes.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/ColorConversion.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "model/GroupHooks.h"
#include "model/PictureSource.h"

PipelineHooks::PipelineHooks(Seen seen)
{
    PictureSource::install(
        [seen](const QString& path, const QString& size, bool quiet, const QString& profile,
               const PictureSource::PrintLoad& print) -> std::optional<LoadedPicture> {
            if (seen)
                seen(path, profile, print);
            ModuleImage::LoadOptions options;
            options.collectWarnings = quiet;
            options.printReduction = print.reduction;
            options.colourAfterCut = print.colourAfterCut;
            if (!profile.isEmpty())
                options.target = profile;
            const ModuleImage::LoadResult result = ModuleImage::loadJPEG(path, size, options);
            for (const QString& line : result.warnings)
                MessageSink::show(line);
            if (!result.ok())
                return std::nullopt;
            return LoadedPicture{result.picture(), result.importer->WarningMessage, result.importer->ProfileData,
                                 result.importer->File.isEmpty() ? path : result.importer->File,
                                 result.colourPending};
        },
        [](const QString& path) { return ModuleImage::fileFrame(path); });
    GroupHooks::installColourConverter([](QImage frame, const QByteArray& sourceProfile, const QString& target) {
        return ModuleImage::convertFrame(std::move(frame), sourceProfile, target, ImagingPreferences::colorProfile());
    });
}

PipelineHooks::~PipelineHooks()
{
    PictureSource::restoreDefaults();
    GroupHooks::installColourConverter({});
}
