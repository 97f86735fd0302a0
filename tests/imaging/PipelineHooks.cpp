#include "PipelineHooks.h"

#include "app/Answers.h"
#include "imaging/pipeline/ImageProbes.h"
#include "imaging/pipeline/JpegLoader.h"
#include "model/PictureSource.h"

PipelineHooks::PipelineHooks()
{
    PictureSource::install(
        [](const QString& path, const QString& size, bool quiet,
           const QString& profile) -> std::optional<LoadedPicture> {
            ModuleImage::LoadOptions options;
            options.collectWarnings = quiet;
            if (!profile.isEmpty())
                options.target = profile;
            const ModuleImage::LoadResult result = ModuleImage::loadJPEG(path, size, options);
            for (const QString& line : result.warnings)
                MessageSink::show(line);
            if (!result.ok())
                return std::nullopt;
            return LoadedPicture{result.picture(), result.importer->WarningMessage, result.importer->ProfileData,
                                 result.importer->File.isEmpty() ? path : result.importer->File};
        },
        [](const QString& path) { return ModuleImage::uprightFileSize(path); });
}

PipelineHooks::~PipelineHooks()
{
    PictureSource::restoreDefaults();
}
