#include "proofing/SpreadUploadPictures.h"

#include "app/Exceptions.h"
#include "app/WorkFolder.h"
#include "proofing/GalvoRequests.h"
#include "imaging/pipeline/JpegExport.h"
#include "model/Spread.h"
#include "render/SpreadPicture.h"

#include <QDir>
#include <QFile>

namespace {
constexpr double kMaxWidth = 2048;
constexpr double kMaxHeight = 1024;
constexpr int kJpegQuality = 92;
} // namespace

QString SpreadUploadPictures::folder()
{
    // A folder of our own (mode 0700) rather than fixed names in the shared
    // temporary folder, where another user could have put a link; made
    // again should a cleaner of the temporary folder remove it meanwhile.
    static WorkFolder dir(QStringLiteral("folvane-proofing-"));
    QString why;
    const QString path = dir.path(&why);
    if (path.isEmpty())
        throw IOException(QStringLiteral("The temporary folder for proofing pictures could not be made (") + why
                          + QStringLiteral(")."));
    return path;
}

QString SpreadUploadPictures::noPictureMessage(const QString& spreadName)
{
    return QStringLiteral("Folvane wasn't able to create a picture to upload, skipping ") + spreadName
        + QStringLiteral(".");
}

std::optional<SpreadUploadFiles> SpreadUploadPictures::write(Spread& spread, double resolution, bool fileNames)
{
    const QDir dir(folder());
    SpreadUploadFiles files;

    if (fileNames) {
        const QImage names =
            SpreadRender::getPicture(spread, kMaxWidth, kMaxHeight, true, -1, SpreadRender::CaptionsOnly, false);
        const QString namesPath = dir.filePath(spread.Name() + QStringLiteral("fn.png"));
        if (!names.isNull() && names.save(namesPath, "PNG"))
            files.fileNames = namesPath;
    }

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

namespace {

// The file read whole into Base64 lines and removed; a fault when it cannot
// be read or is empty.
bool takeFile(const QString& path, QByteArray& into, SpreadProofImages& result)
{
    QString error;
    const std::optional<QByteArray> bytes = GalvoRequests::readFileBase64(path, &error);
    QFile::remove(path);
    if (!bytes) {
        result.fault = SpreadProofImages::Fault::Unreadable;
        result.message = error;
        return false;
    }
    if (bytes->isEmpty()) {
        result.fault = SpreadProofImages::Fault::Unreadable;
        result.message = QStringLiteral("The proof picture of the spread came out empty.");
        return false;
    }
    into = *bytes;
    return true;
}

} // namespace

SpreadProofImages SpreadUploadPictures::prepareSpreadProofImages(Spread& spread, WorkFolder& folder,
                                                                 const QString& base, int index, double resolution)
{
    SpreadProofImages result;
    QString why;
    const QString path = folder.path(&why);
    if (path.isEmpty()) {
        result.fault = SpreadProofImages::Fault::Unreadable;
        result.message = QStringLiteral("The temporary folder for proofing pictures could not be made (") + why
                         + QStringLiteral("), so no picture of the spread could be written.");
        return result;
    }
    const QDir dir(path);
    const QString picturePath = dir.filePath(base + QString::number(index));
    const QString namesPath = picturePath + QStringLiteral("fn.png");
    try {
        spread.prepareForDisplay(false);
        const QImage names =
            SpreadRender::getPicture(spread, kMaxWidth, kMaxHeight, true, -1, SpreadRender::CaptionsOnly, false);
        const QImage picture =
            SpreadRender::getPicture(spread, kMaxWidth, kMaxHeight, true, -1, SpreadRender::SpreadPicture, false);
        spread.restoreForRuntime(false, true);
        if (names.isNull() || picture.isNull()) {
            result.fault = SpreadProofImages::Fault::MissingObject;
            return result;
        }
        if (!names.save(namesPath, "PNG"))
            throw UnsupportedFormatException(QStringLiteral("The caption picture could not be written as PNG."));
        QFile::remove(picturePath);
        ModuleImage::exportJpegVQ(picture, picturePath, resolution, kJpegQuality, true);
        result.pictureSize = picture.size();
    } catch (const NilObjectException&) {
        result.fault = SpreadProofImages::Fault::MissingObject;
    } catch (const UnsupportedFormatException&) {
        result.fault = SpreadProofImages::Fault::Format;
    } catch (const FolvaneException& e) {
        result.fault = SpreadProofImages::Fault::Unreadable;
        result.message = QString::fromUtf8(e.what());
    }
    if (!result.ok()) {
        QFile::remove(namesPath);
        QFile::remove(picturePath);
        return result;
    }
    if (takeFile(picturePath, result.picture, result))
        takeFile(namesPath, result.fileNames, result);
    QFile::remove(namesPath);
    return result;
}
