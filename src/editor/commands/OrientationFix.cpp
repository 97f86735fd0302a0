#include "editor/commands/OrientationFix.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/JpegDecoder.h"
#include "imaging/pipeline/JpegEncoder.h"
#include "metadata/ImageMetaData.h"

#include <QFileInfo>

namespace OrientationFix {

namespace {
constexpr int kQuality = 97;

bool fourComponents(const JpegDecoder::Result& decoded)
{
    return decoded.components == 4;
}

// The copy is trusted only when it can be decoded from end to end.
bool decodesCleanly(const QString& path)
{
    JpegDecoder::Request request;
    request.scaleDenominator = 8;
    request.readMarkers = false;
    request.allowDamaged = false;
    return JpegDecoder::decodeFile(path, request).ok();
}
} // namespace

QString copyPathFor(const QString& source)
{
    const QFileInfo info(source);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString fixedName = dot < 0 ? name + QStringLiteral("-Fixed")
                                      : name.left(dot) + QStringLiteral("-Fixed.") + name.mid(dot + 1);
    return info.absolutePath() + QLatin1Char('/') + fixedName;
}

bool orientationReachable(const QString& path)
{
    ImageMetaData meta;
    meta.ReadFile(path, false);
    return meta.ImageSummary && meta.TIFFData;
}

Result fixOne(const QString& source)
{
    Result result;
    result.copyPath = copyPathFor(source);
    JpegDecoder::Request request;
    request.output = JpegDecoder::Output::Picture;
    request.readMarkers = true;
    request.allowDamaged = true;
    const JpegDecoder::Result decoded = JpegDecoder::decodeFile(source, request);
    if (!decoded.ok() || decoded.picture.isNull()) {
        result.problem = QFileInfo::exists(source) ? QStringLiteral("it could not be read as a JPEG image")
                                                   : QStringLiteral("the file is missing");
        return result;
    }
    if (orientationReachable(source)) {
        result.outcome = Outcome::Readable;
        return result;
    }
    if (fourComponents(decoded)) {
        // Its ink values would have to be turned into colours first: the copy
        // would no longer hold the file's own pixels.
        result.problem = QStringLiteral("CMYK images cannot be re-encoded");
        return result;
    }
    JpegEncoder::Settings settings;
    settings.quality = kQuality;
    settings.iccProfile = decoded.iccProfile;
    if (decoded.exif.size() <= JpegEncoder::kMaxMarkerData)
        settings.exif = decoded.exif;
    else
        result.exifLeftOut = true;
    try {
        JpegEncoder::writeFile(decoded.picture, result.copyPath, settings);
    } catch (const IOException&) {
        result.problem = QStringLiteral("the copy could not be written in its folder");
        return result;
    } catch (const FolvaneException&) {
        result.problem = QStringLiteral("the copy could not be encoded");
        return result;
    }
    if (!decodesCleanly(result.copyPath)) {
        result.problem = QStringLiteral("the copy could not be read back");
        return result;
    }
    result.outcome = Outcome::Written;
    return result;
}

} // namespace OrientationFix
