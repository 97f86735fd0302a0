#include "app/shell/ServiceWiring.h"

#include "app/Answers.h"
#include "app/shell/App.h"
#include "imaging/ModuleImage.h"
#include "imaging/pipeline/ImageProbes.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/OutputSharpening.h"
#include "model/GroupHooks.h"
#include "model/PictureSource.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/controls/TextBackgrounds.h"

namespace {
std::optional<LoadedPicture> loadThroughPipeline(const QString& path, const QString& size, bool quiet,
                                                 const QString& profile)
{
    ModuleImage::LoadOptions options;
    options.collectWarnings = quiet;
    if (!profile.isEmpty())
        options.target = profile;
    const ModuleImage::LoadResult result = ModuleImage::loadJPEG(path, size, options);
    // A quiet load's problems belong to the running job's warnings.
    for (const QString& line : result.warnings)
        MessageSink::show(line);
    if (!result.ok())
        return std::nullopt;
    const JpegImporter& importer = *result.importer;
    return LoadedPicture{importer.Picture, importer.WarningMessage, importer.ProfileData,
                         importer.File.isEmpty() ? path : importer.File};
}

QSize probeThroughPipeline(const QString& path)
{
    const int width = ModuleImage::imagefileWidth(nullptr, path);
    const int height = ModuleImage::imagefileHeight(nullptr, path);
    if (width <= 0 || height <= 0)
        return {};
    return QSize(width, height);
}
} // namespace

void ServiceWiring::connectImagePipeline()
{
    PictureSource::install(loadThroughPipeline, probeThroughPipeline);
    GroupHooks::installSharpener([](const QImage& frame) {
        return ModuleImage::sharpenImage(frame, ImagingPreferences::sharpening());
    });
}

void ServiceWiring::shareTheme(const App& app)
{
    WidgetTheme& theme = widgetEnvironment().theme;
    theme.FontStyle = app.FontStyle;
    theme.FontSizeLarge = app.FontSizeLarge;
    theme.FontSizeRegular = app.FontSizeRegular;
    theme.FontSizeSmall = app.FontSizeSmall;
    theme.dayModeTextColor = app.dayModeTextColor;
    theme.dayModeTextColorLight = app.dayModeTextColorLight;
    theme.dayModeBackgroundLight = app.dayModeBackgroundLight;
    theme.dayModeBackgroundRegular = app.dayModeBackgroundRegular;
    theme.vqbrandcolor = app.vqbrandcolor;
    textBackgrounds().TextBackgrndColor = app.TextBackgrndColor;
    textBackgrounds().TextBackgrndColorGrey = app.TextBackgrndColorGrey;
}
