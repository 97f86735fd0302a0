#include "imaging/pipeline/JpegLoader.h"

#include "app/SmoothScaling.h"
#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/GuiThreadOnly.h"
#include "app/MissingFileText.h"
#include "imaging/pipeline/ColorConversion.h"
#include "imaging/pipeline/ExifOrientation.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/JpegPrefetch.h"
#include "imaging/pipeline/Placeholders.h"
#include "imaging/pipeline/PicturePrimitives.h"

#include <QFileInfo>
#include <new>

namespace {
constexpr int kSmallSide = 320;
constexpr int kMediumSide = 1280;

enum class SizeLevel { Small, Medium, Full };

SizeLevel sizeLevel(const QString& size)
{
    if (size.compare(QLatin1String("Full"), Qt::CaseInsensitive) == 0)
        return SizeLevel::Full;
    if (size.compare(QLatin1String("Medium"), Qt::CaseInsensitive) == 0)
        return SizeLevel::Medium;
    return SizeLevel::Small;
}

int decoderReduction(SizeLevel level, int printReduction)
{
    switch (level) {
    case SizeLevel::Small:
        return 8;
    case SizeLevel::Medium:
        return 4;
    case SizeLevel::Full:
        return printReduction == 2 || printReduction == 4 || printReduction == 8 ? printReduction : 0;
    }
    return 8;
}

bool usable(const QString& file)
{
    if (file.isEmpty())
        return false;
    const QFileInfo info(file);
    return info.exists() && !info.isDir();
}

// Reports one failure: a line for the warnings list when collecting,
// otherwise through the thread-aware message sink.
class FailureReport {
public:
    FailureReport(bool collect, ModuleImage::LoadResult& result) : m_collect(collect), m_result(result) {}
    void operator()(const QString& message, const QString& warningLine)
    {
        if (m_collect)
            m_result.warnings << warningLine;
        else
            MessageSink::show(message);
    }
    // A refusal that depends on the file alone: every load of it meets it
    // again, so the user hears of it once (see MessageSink::showOnce).
    void once(const QString& message, const QString& warningLine)
    {
        if (m_collect)
            m_result.warnings << warningLine;
        else
            MessageSink::showOnce(message);
    }

private:
    bool m_collect;
    ModuleImage::LoadResult& m_result;
};

bool isCmyk(const JpegImporter& importer)
{
    return importer.CMYK || importer.ColorSpace == 4 || importer.ColorSpace == 5;
}

void refuseCmyk(const QString& file, FailureReport& report)
{
    const QString refusal = QFileInfo(file).fileName() + QStringLiteral(" is a CMYK jpg.  We only support RGB at this time");
    report.once(refusal, QStringLiteral("Error: ") + refusal);
}

// A file whose picture would be beyond what can be held, named with its size.
QString tooLargeText(const QString& file, const JpegImporter& importer)
{
    return QFileInfo(file).fileName()
           + QStringLiteral(" is too large to open (%1 × %2 pixels).").arg(importer.StoredWidth).arg(importer.StoredHeight);
}

QString fileTooLargeText(const QString& file, const JpegImporter& importer)
{
    return QFileInfo(file).fileName()
           + QStringLiteral(" is too large to open (%1 MB; a photo file can have at most %2 MB).")
                 .arg(QString::number(double(importer.FileSize) / (1 << 20), 'f', 1))
                 .arg(JpegDecoder::kLargestFile >> 20);
}

// The placeholder that stands in for a file that gives no picture.
JpegImporter missingPlaceholder(const QString& size, PhotoFault fault = PhotoFault::Missing)
{
    JpegImporter placeholder;
    placeholder.Picture = ModuleImage::generateLayerMissingPicture(size, fault);
    placeholder.WarningMessage = QStringLiteral("FILE MISSING");
    return placeholder;
}

} // namespace

QString ModuleImage::askToRelocate(const QString& path)
{
    Answers::notice(QStringLiteral("The following image is missing, can you please relocate it. ") + path);
    Question question;
    question.kind = Question::Kind::OpenFile;
    question.text = QStringLiteral("Locate %1").arg(QFileInfo(path).fileName());
    question.initialPath = QFileInfo(path).absolutePath();
    question.filter = QStringLiteral("JPEG (*.jfif *.jpe *.jpeg *.jpg)");
    const Answer answer = Answers::ask(question);
    return answer.accepted ? answer.path : QString();
}

namespace {

QImage scaleToSmall(const QImage& picture)
{
    const double w = picture.width();
    const double h = picture.height();
    int width, height;
    if (h < w) {
        width = kSmallSide;
        height = int(kSmallSide / (w / h));
    } else {
        height = kSmallSide;
        width = int((w / h) * kSmallSide);
    }
    if (width < 1 || height < 1)
        return {};
    QImage scaled = SmoothScaling::scaled(picture, width, height);
    if (scaled.isNull())
        throw std::bad_alloc();
    return scaled;
}

// True when the picture was left in its embedded profile's colours.
bool finishPicture(JpegImporter& importer, SizeLevel level, const ModuleImage::LoadOptions& options,
                   const QString& colorProfile)
{
    const bool toSrgb = options.target.compare(QLatin1String("sRGB"), Qt::CaseInsensitive) == 0;
    const bool later = level == SizeLevel::Full && options.colourAfterCut
                       && ModuleImage::canConvertLater(importer, toSrgb, colorProfile);
    if (!later)
        importer.Picture = ModuleImage::convertLoadedPicture(importer, toSrgb, colorProfile);
    // An unreadable EXIF block leaves the picture as it is (orientation 0).
    importer.Picture = ModuleImage::adjustForEXIFRotation(importer.ExifData, importer.Picture);
    switch (level) {
    case SizeLevel::Full:
        break;
    case SizeLevel::Medium:
        importer.Picture = ModuleImage::scaleDown(kMediumSide, importer.Picture, false);
        break;
    case SizeLevel::Small:
        importer.Picture = scaleToSmall(importer.Picture);
        break;
    }
    return later;
}
} // namespace

QString ModuleImage::damagedText(const QString& file)
{
    return QFileInfo(file).fileName() + QStringLiteral(" is damaged: part of the picture is missing.");
}

QString ModuleImage::unreadableText(const QString& file)
{
    return QFileInfo(file).fileName() + QStringLiteral(" cannot be read. It may be damaged or not a JPEG file.");
}

ModuleImage::LoadResult ModuleImage::loadJPEG(const QString& file, const QString& size, bool collectWarnings,
                                              const QString& target)
{
    LoadOptions options;
    options.collectWarnings = collectWarnings;
    options.target = target;
    return loadJPEG(file, size, options);
}

ModuleImage::LoadResult ModuleImage::loadJPEG(const QString& file, const QString& size, const LoadOptions& options)
{
    if (std::optional<LoadResult> prefetched = JpegPrefetch::take(file, size, options))
        return std::move(*prefetched);
    return loadJPEGNow(file, size, options);
}

ModuleImage::LoadResult ModuleImage::loadJPEGNow(const QString& givenFile, const QString& size,
                                                 const LoadOptions& options)
{
    LoadResult result;
    FailureReport report(options.collectWarnings, result);
    const SizeLevel level = sizeLevel(size);
    QString file = givenFile;
    QString path = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    const QString outOfMemory = QStringLiteral("We've run out of memory processing images...");
    try {
        if (!usable(file)) {
            result.fault = PhotoFault::Missing;
            if (level != SizeLevel::Full) {
                result.importer = missingPlaceholder(size);
                return result;
            }
            result.fileGivesNoPicture = true;
            if (!file.isEmpty()) {
                if (options.collectWarnings) {
                    result.warnings << MissingFileText::line(path);
                    return result;
                }
                if (GuiThreadOnly::onIt()) {
                    file = ModuleImage::askToRelocate(path);
                } else {
                    // No dialog off the GUI thread: the job hears of it.
                    MessageSink::show(QStringLiteral("The following image is missing, can you please relocate it. ") + path);
                    file.clear();
                }
                path = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
            }
        }
        // A file chosen in its place is another story.
        if (!file.isEmpty() && usable(file)) {
            result.fileGivesNoPicture = false;
            result.fault = PhotoFault::None;
        }
        if (file.isEmpty()) {
            result.detail = QStringLiteral("No file");
            return result;
        }
        if (!usable(file)) {
            report(QStringLiteral("Sorry something is wrong with the image you've selected"),
                   QStringLiteral("Image Error, check spreads"));
            return result;
        }

        JpegImporter importer;
        importer.AllowDamaged = true;
        importer.ReadProfileData = true;
        importer.ReadExifData = true;
        importer.File = file;
        importer.ScaleFactor = decoderReduction(level, options.printReduction);
        if (level == SizeLevel::Full) {
            importer.KeepRowsFrom = options.printRowsFrom;
            importer.KeepRowsTo = options.printRowsTo;
        }
        // A CMYK file is refused from its header, before any pixel is decoded.
        importer.HeaderOnlyForCMYK = true;
        const bool imported = importer.Import();
        if (isCmyk(importer)) {
            refuseCmyk(file, report);
            return result;
        }
        if (!imported) {
            switch (importer.lastStatus()) {
            case JpegDecoder::Status::TooLarge:
            case JpegDecoder::Status::FileTooLarge: {
                // Refused by its size alone: named once, and from then on a
                // file that gives no picture (the placeholder on screen, its
                // crop as read), as a damaged one is.
                const QString tooLarge = importer.lastStatus() == JpegDecoder::Status::TooLarge
                                             ? tooLargeText(file, importer)
                                             : fileTooLargeText(file, importer);
                report.once(tooLarge, QStringLiteral("Error: ") + tooLarge);
                result.detail = tooLarge;
                result.fault = PhotoFault::TooLarge;
                result.fileGivesNoPicture = level == SizeLevel::Full;
                if (level != SizeLevel::Full)
                    result.importer = missingPlaceholder(size, result.fault);
                break;
            }
            case JpegDecoder::Status::OutOfMemory:
                report(outOfMemory, QStringLiteral("Error: Out of Memory"));
                break;
            case JpegDecoder::Status::CannotRead:
                // There, but it cannot be read (a pipe, a device, a file
                // without read permission): a file that gives no picture,
                // by its cause. The album names it as it opens and a run
                // names it where the photo would print.
                result.fault = PhotoFaults::ofUnopenedFile(file);
                result.detail = importer.lastError();
                result.fileGivesNoPicture = level == SizeLevel::Full;
                if (level != SizeLevel::Full)
                    result.importer = missingPlaceholder(size, result.fault);
                else if (options.collectWarnings)
                    result.warnings << PhotoFaults::line(result.fault, path);
                else
                    MessageSink::showOnce(PhotoFaults::line(result.fault, path));
                break;
            default:
                // The file is there but gives no picture (damaged, cut off
                // before its picture data, empty, or no JPEG file at all).
                // The editor shows the placeholder in its place; a run names
                // the file it could not print by the cause the placeholder
                // shows.
                result.detail = importer.lastError();
                result.fault = PhotoFaults::ofFile(file) == PhotoFault::OtherKind ? PhotoFault::OtherKind
                                                                                  : PhotoFault::NoPicture;
                result.fileGivesNoPicture = level == SizeLevel::Full;
                if (level != SizeLevel::Full)
                    result.importer = missingPlaceholder(size, result.fault);
                else if (options.collectWarnings)
                    result.warnings << PhotoFaults::line(result.fault, path);
                break;
            }
            return result;
        }
        if (importer.Damaged && options.collectWarnings)
            result.warnings << damagedText(file);
        const QString colorProfile = options.colorProfile ? *options.colorProfile : ImagingPreferences::colorProfile();
        result.colourPending = finishPicture(importer, level, options, colorProfile);
        result.importer = std::move(importer);
        return result;
    } catch (const std::bad_alloc&) {
        report(outOfMemory, QStringLiteral("Error: Out of Memory"));
    } catch (const IOException&) {
        report(QStringLiteral("We had a problem reading file ") + path, QStringLiteral("Error: Accessing file ") + path);
    }
    return LoadResult{std::nullopt, result.warnings, {}, false, false};
}
