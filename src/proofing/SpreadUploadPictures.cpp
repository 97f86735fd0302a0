#include "proofing/SpreadUploadPictures.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/JpegExport.h"
#include "model/Spread.h"
#include "render/SpreadPicture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
constexpr double kMaxWidth = 2048;
constexpr double kMaxHeight = 1024;
constexpr int kJpegQuality = 92;
} // namespace

QString SpreadUploadPictures::folder()
{
    // A folder of our own (mode 0700) rather than fixed names in the shared
    // temporary folder, where another user could have put a link.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/folvane-proofing-XXXXXX"));
    if (!dir.isValid())
        throw IOException(QStringLiteral("The temporary folder for proofing pictures could not be made."));
    return dir.path();
}

std::optional<SpreadUploadFiles> SpreadUploadPictures::write(Spread& spread, double resolution)
{
    const QDir dir(folder());
    SpreadUploadFiles files;

    const QImage names = SpreadRender::getPicture(spread, kMaxWidth, kMaxHeight, true, -1, SpreadRender::CaptionsOnly, false);
    const QString namesPath = dir.filePath(spread.Name() + QStringLiteral("fn.png"));
    if (!names.isNull() && names.save(namesPath, "PNG"))
        files.fileNames = namesPath;

    spread.prepareForDisplay(false);
    spread.prepareForDisplay(true);
    const QImage picture = SpreadRender::getPicture(spread, kMaxWidth, kMaxHeight, true, -1, SpreadRender::SpreadPicture, false);
    spread.restoreForRuntime(false, true);
    if (picture.isNull())
        return std::nullopt;

    files.picture = dir.filePath(spread.Name());
    QFile::remove(files.picture);
    ModuleImage::exportJpegVQ(picture, files.picture, resolution, kJpegQuality, true);
    files.pictureSize = picture.size();
    return files;
}
