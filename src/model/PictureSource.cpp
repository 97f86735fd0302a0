#include "model/PictureSource.h"

#include "app/Answers.h"
#include "app/FileProbes.h"
#include "app/HandOff.h"
#include "app/ImageFileSizes.h"
#include "app/SharedPictures.h"
#include "app/MissingFileText.h"
#include "model/PictureOps.h"

#include <QColorSpace>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <atomic>

namespace PictureSource {

namespace {
struct Hooks {
    QMutex mutex;
    JpegLoader loader;
    HeaderProbe probe;
    GoneCheck gone;
    PixelSettings settings;
};

SharedPictures::Store<LoadedPicture>& sharedLoads()
{
    static SharedPictures::Store<LoadedPicture> store;
    return store;
}

std::atomic<qint64> loadsBegun{0};

// The latest hand-over of readHeadersAhead, and how many are still reading.
std::atomic<quint64> aheadLatest{0};
std::atomic<int> aheadReading{0};

Hooks& hooks()
{
    // Never taken apart: a worker still at its work as the program ends
    // reaches it until the process is gone.
    static Hooks* const instance = new Hooks;
    return *instance;
}

// Longer side of the picture for a size name; 0 keeps the stored resolution.
int longerSideFor(const QString& size)
{
    if (size.compare(QLatin1String("Full"), Qt::CaseInsensitive) == 0)
        return 0;
    if (size.compare(QLatin1String("Medium"), Qt::CaseInsensitive) == 0)
        return 1280;
    return 320;
}

QImage missingFilePlaceholder(int side)
{
    QImage placeholder(side, side, QImage::Format_ARGB32_Premultiplied);
    placeholder.fill(Qt::white);
    return placeholder;
}
} // namespace

void install(JpegLoader loader, HeaderProbe probe)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().loader = std::move(loader);
    hooks().probe = std::move(probe);
}

void installGoneCheck(GoneCheck check)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().gone = std::move(check);
}

void installPixelSettings(PixelSettings settings)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().settings = std::move(settings);
}

void restoreDefaults()
{
    install({}, {});
    installGoneCheck({});
    installPixelSettings({});
}

bool photoGone(const QString& path)
{
    GoneCheck check;
    {
        QMutexLocker lock(&hooks().mutex);
        check = hooks().gone;
    }
    return check && check(path);
}

std::optional<LoadedPicture> loadJPEG(const QString& path, const QString& size, bool quiet,
                                      const QString& profile, const PrintLoad& print)
{
    JpegLoader loader;
    PixelSettings settings;
    {
        QMutexLocker lock(&hooks().mutex);
        loader = hooks().loader;
        settings = hooks().settings;
    }
    const QString pixels = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                               .arg(size.toLower(), quiet ? QStringLiteral("quiet") : QString(), profile,
                                    settings ? settings() : QString(), QString::number(print.reduction),
                                    print.colourAfterCut ? QStringLiteral("later") : QString(),
                                    QString::number(print.rowsFrom, 'g', 17), QString::number(print.rowsTo, 'g', 17));
    std::optional<LoadedPicture> loaded = sharedLoads().get(
        SharedPictures::keyOf(path, pixels),
        [&] {
            ++loadsBegun;
            // The stand-in decodes whole pictures and converts nothing: what
            // a print load may spare is an allowance.
            return loader ? loader(path, size, quiet, profile, print) : defaultLoadJPEG(path, size, quiet, profile);
        },
        [&path](const LoadedPicture& made) {
            return !made.fileMissing() && (made.file.isEmpty() || made.file == path);
        });
    if (loaded) {
        for (const QString& line : std::as_const(loaded->lines))
            MessageSink::show(line);
    }
    return loaded;
}

qint64 loadsStarted()
{
    return loadsBegun.load();
}

FrameRead imageFileRead(const QString& path)
{
    // What a read of the file as it is now gave needs no file access beyond
    // a look at its state: a damaged photo is not read again at every
    // question about its shape.
    if (const std::optional<FrameRead> remembered = ImageFileSizes::readAsItIs(path))
        return *remembered;
    // The look just taken, within a step that looks once a file: a file
    // that changed since is caught by the look after the read.
    const FileState before = ImageFileSizes::stateThisStep(path);
    FrameRead read;
    HeaderProbe probe;
    {
        QMutexLocker lock(&hooks().mutex);
        probe = hooks().probe;
    }
    // The probe is asked even where nothing is seen at the path: an
    // installed probe may know files of its own. What the pipeline cannot
    // read (another kind of picture under the photo's name, say) gives no
    // frame: its shape is not the photo's.
    read.frame = probe ? probe(path) : defaultImageFileFrame(path);
    // The cause is the file's as the read left it: the step's look may be
    // older than the read (a photo moved away meanwhile is gone, not
    // unreadable; one put back without a picture in it is no picture).
    const FileState after = ImageFileSizes::stateOf(path);
    if (!read.frame.isValid()) {
        QFile file;
        read.failure = !after.present                            ? FrameFailure::Missing
                       : Globals::openRegularFile(file, path) ? FrameFailure::NoFrame
                                                               : FrameFailure::Unreadable;
    }
    // A file that changed while it was read is read again when next asked.
    if (after == before)
        ImageFileSizes::remember(path, before, read);
    return read;
}

void readHeadersAhead(QStringList paths)
{
    if (paths.isEmpty())
        return;
    const quint64 mine = aheadLatest.fetch_add(1) + 1;
    aheadReading.fetch_add(1);
    HandOff::start(*QThreadPool::globalInstance(), [paths = std::move(paths), mine] {
        for (const QString& path : paths) {
            // The files were looked at again since: the later hand-over
            // reads what is still to read.
            if (aheadLatest.load() != mine)
                break;
            imageFileRead(path);
        }
        aheadReading.fetch_sub(1);
    });
}

bool headersAheadUnderWay()
{
    return aheadReading.load() > 0;
}

ImageFrame imageFileFrame(const QString& path)
{
    const FrameRead read = imageFileRead(path);
    if (read.frame.isValid())
        return read.frame;
    // Gone or unreadable now: the frame learned before still tells the
    // photo's shape.
    return ImageFileSizes::known(path).value_or(ImageFrame());
}

std::optional<LoadedPicture> defaultLoadJPEG(const QString& path, const QString& size, bool quiet,
                                             const QString&)
{
    const int side = longerSideFor(size);
    const QFileInfo info(path);
    const QString fullPath = info.absoluteFilePath();
    // There but no picture comes of it (empty, no picture, a pipe, no
    // permission to read it): as a missing file, by its cause.
    const auto givesNone = [&](PhotoFault fault) {
        if (side > 0)
            return LoadedPicture{missingFilePlaceholder(side), QStringLiteral("FILE MISSING"), {}, path, false, fault};
        if (fault != PhotoFault::NoPicture)
            MessageSink::show(PhotoFaults::line(fault, fullPath));
        else
            MessageSink::show(quiet ? QStringLiteral("Error: Accessing file ") + fullPath
                                    : QStringLiteral("We had a problem reading file ") + fullPath);
        return LoadedPicture{QImage(), QStringLiteral("FILE MISSING"), {}, path, false, fault};
    };
    if (!info.exists() || info.isDir()) {
        if (side == 0) {
            // A full-size load is for output: the job must hear of the gap.
            MessageSink::show(quiet ? MissingFileText::line(fullPath)
                                    : QStringLiteral("The following image is missing, can you please relocate it. ")
                                          + fullPath);
            return LoadedPicture{QImage(), QStringLiteral("FILE MISSING"), {}, path, false, PhotoFault::Missing};
        }
        return LoadedPicture{missingFilePlaceholder(side), QStringLiteral("FILE MISSING"), {}, path, false,
                             PhotoFault::Missing};
    }
    QFile file;
    QImageReader reader;
    if (!Globals::openRegularFile(file, path))
        return givesNone(PhotoFaults::ofUnopenedFile(path));
    reader.setDevice(&file);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        return givesNone(PhotoFault::NoPicture);
    // The whole picture, turned upright: the stored frame is its size turned
    // back.
    const bool sideways = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    ImageFileSizes::remember(path, ImageFrame{sideways ? picture.size().transposed() : picture.size(), sideways});
    const QByteArray profile = picture.colorSpace().isValid() ? picture.colorSpace().iccProfile() : QByteArray();
    if (side > 0)
        picture = PictureOps::scaleDown(side, picture, false);
    if (picture.isNull())
        return std::nullopt;
    return LoadedPicture{picture, QString(), profile, path};
}

ImageFrame defaultImageFileFrame(const QString& path)
{
    QFile file;
    if (!Globals::openRegularFile(file, path))
        return ImageFrame();
    QImageReader reader(&file);
    const QSize size = reader.size();
    if (!size.isValid())
        return ImageFrame();
    return ImageFrame{size, reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)};
}

} // namespace PictureSource
