#include "editor/commands/OrientationFix.h"

#include "app/PhotoFault.h"
#include "app/Exceptions.h"
#include "imaging/pipeline/ExifOrientation.h"
#include "imaging/pipeline/JpegDecoder.h"
#include "imaging/pipeline/JpegEncoder.h"
#include "app/WholeFile.h"
#include "app/WorkStop.h"
#include "metadata/ImageMetaData.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OrientationFix {

namespace {
constexpr int kQuality = 97;

bool fourComponents(const JpegDecoder::Result& decoded)
{
    return decoded.components == 4;
}

// The most copies of one file beside it, "-Fixed 2" … "-Fixed 99".
constexpr int kMostCopies = 99;

// The names of a file's copies: IMG_0412-Fixed.JPG, then with a number,
// IMG_0412-Fixed 2.JPG, the next free one taking a name that is not ours.
class CopyNames {
public:
    explicit CopyNames(const QString& source)
    {
        const QString first = copyPathFor(source);
        const QFileInfo info(first);
        const QString name = info.fileName();
        const bool hasExtension = QFileInfo(source).fileName().lastIndexOf(QLatin1Char('.')) >= 0;
        const qsizetype dot = hasExtension ? name.lastIndexOf(QLatin1Char('.')) : name.size();
        m_first = first;
        m_stem = info.absolutePath() + QLatin1Char('/') + name.left(dot) + QLatin1Char(' ');
        m_extension = name.mid(dot);
    }
    QString at(int number) const
    {
        return number <= 1 ? m_first : m_stem + QString::number(number) + m_extension;
    }

private:
    QString m_first;
    QString m_stem;
    QString m_extension;
};

// True when `path` is a regular file (not a link) holding exactly `bytes`:
// a copy of the same file made before, which may be used as it is.
bool holdsExactly(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    QFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != bytes.size()
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return file.readAll() == bytes;
}

// The first of `names` whose file holds exactly `bytes`: the copy made
// before, under whichever of its names it stands now.
QString holdingExactly(const QStringList& names, const QByteArray& bytes)
{
    for (const QString& name : names)
        if (holdsExactly(name, bytes))
            return name;
    return QString();
}

// Whether the metadata reader reaches the orientation of the JPEG `bytes`
// (what would be written for `source`).
bool orientationReachableIn(const QByteArray& bytes, const QString& source)
{
    ImageMetaData meta;
    meta.ReadBuffer(bytes, QFileInfo(source).fileName());
    return meta.ImageSummary && meta.TIFFData;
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

// Why the copy written at `path` does not stand as it was made to, read
// back as the editor reads a photo: its frame `stored` as the source's,
// and the orientation its EXIF block gives (0 for none) `orientation`, the
// source's. Empty when it stands so.
QString whyNotStanding(const QString& path, QSize stored, int orientation)
{
    JpegDecoder::Request request;
    request.output = JpegDecoder::Output::HeaderOnly;
    request.readMarkers = true;
    request.allowDamaged = false;
    const JpegDecoder::Result header = JpegDecoder::decodeFile(path, request);
    if (!header.ok())
        return QStringLiteral("the copy could not be read back");
    if (QSize(header.storedWidth, header.storedHeight) != stored)
        return QStringLiteral("the copy read back is %1 x %2 pixels, not %3 x %4 as the photo")
            .arg(header.storedWidth)
            .arg(header.storedHeight)
            .arg(stored.width())
            .arg(stored.height());
    if (const QString why = ExifOrientation::whyUnreadable(header.exif); !why.isEmpty())
        return QStringLiteral("the orientation of the copy read back cannot be read: ") + why;
    const int standing = ExifOrientation::fromExifBlock(header.exif);
    if (standing != orientation)
        return QStringLiteral("the copy read back would be turned otherwise than the photo (its orientation %1, the "
                              "photo's %2)")
            .arg(standing)
            .arg(orientation);
    return QString();
}

// Removes the copy this run wrote when it did not prove sound: nothing of
// another's, and nothing it did not write now.
void removeWritten(const QString& path, const QByteArray& bytes)
{
    if (holdsExactly(path, bytes))
        QFile::remove(path);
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

namespace {
// What the copy is to be, read from its source: the copy's bytes, the
// frame it stores and the orientation the source's EXIF block gives (0 for
// none), which the copy is to stand by.
struct Copy {
    QByteArray bytes;
    QSize stored;
    int orientation = 0;
};

// What the copy of `source` holds, encoded whole in memory; nothing when
// none is to be made, and then `result` says why (Readable, or Failed with
// its problem).
std::optional<Copy> copyBytes(const QString& source, Result& result)
{
    JpegDecoder::Request request;
    request.output = JpegDecoder::Output::Picture;
    request.readMarkers = true;
    request.allowDamaged = true;
    const JpegDecoder::Result decoded = JpegDecoder::decodeFile(source, request);
    if (!decoded.ok() || decoded.picture.isNull()) {
        // What the file is says why it gave no picture: not there, not
        // ours to read, of another kind, or a JPEG file with none in it.
        const PhotoFault fault = PhotoFaults::ofFile(source);
        result.problem = PhotoFaults::cause(fault == PhotoFault::None ? PhotoFault::NoPicture : fault);
        return std::nullopt;
    }
    if (orientationReachable(source)) {
        result.outcome = Outcome::Readable;
        return std::nullopt;
    }
    if (fourComponents(decoded)) {
        // Its ink values would have to be turned into colours first: the copy
        // would no longer hold the file's own pixels.
        result.problem = QStringLiteral("CMYK images cannot be re-encoded");
        return std::nullopt;
    }
    if (decoded.exif.isEmpty()) {
        result.problem = QStringLiteral("it holds no EXIF block to carry an orientation; it shows as it is stored");
        return std::nullopt;
    }
    // The copy carries the source's EXIF block as it is: where the block
    // itself is what cannot be read (a directory that claims more entries
    // than it holds, one whose place lies past the block's end), the copy
    // would stand as the photo does, and none is made.
    if (const QString why = ExifOrientation::whyUnreadable(decoded.exif); !why.isEmpty()) {
        result.problem = PhotoFaults::cause(PhotoFault::NoOrientation) + QStringLiteral(": ") + why
                         + QStringLiteral(", and a copy would carry the same block; it still shows as it is stored");
        return std::nullopt;
    }
    JpegEncoder::Settings settings;
    settings.quality = kQuality;
    settings.iccProfile = decoded.iccProfile;
    if (decoded.exif.size() <= JpegEncoder::kMaxMarkerData)
        settings.exif = decoded.exif;
    else
        result.exifLeftOut = true;
    // Work that is to stop (a quit) ends here rather than encode and write
    // a copy nothing would use: before the encoding and before the write.
    WorkStop::throwIfAsked();
    QByteArray bytes;
    try {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        JpegEncoder::write(decoded.picture, buffer, settings);
    } catch (const FolvaneException&) {
        result.problem = QStringLiteral("the copy could not be encoded");
        return std::nullopt;
    }
    // The metadata reader must reach the copy's orientation: that is what
    // the copy is for.
    if (!result.exifLeftOut && !orientationReachableIn(bytes, source)) {
        result.problem = PhotoFaults::cause(PhotoFault::NoOrientation)
                         + QStringLiteral(": a copy carrying its EXIF block could not be read either; it still shows "
                                          "as it is stored");
        return std::nullopt;
    }
    Copy copy;
    copy.bytes = std::move(bytes);
    copy.stored = decoded.picture.size();
    copy.orientation = ExifOrientation::fromExifBlock(decoded.exif);
    return copy;
}
} // namespace

QString madeCopyAmong(const QString& source, const QSet<QString>& candidates)
{
    const CopyNames copies(source);
    QStringList names;
    for (int number = 1; number <= kMostCopies; ++number)
        if (const QString name = copies.at(number); candidates.contains(name))
            names << name;
    if (names.isEmpty())
        return QString();
    Result unused;
    const std::optional<Copy> copy = copyBytes(source, unused);
    if (!copy)
        return QString();
    return holdingExactly(names, copy->bytes);
}

Result fixOne(const QString& source)
{
    Result result;
    result.copyPath = copyPathFor(source);
    const std::optional<Copy> made = copyBytes(source, result);
    if (!made)
        return result;
    const QByteArray& bytes = made->bytes;
    WorkStop::throwIfAsked();
    // The copy never takes the place of anything: a file of its name that
    // holds other bytes (a person's, an edited copy) or a link stays as it
    // is, and the copy goes under the next free name (a folder there stops
    // it, as any other failure to write does). The copy made before is
    // used wherever among its names it stands (a person's file of a lower
    // number moved away since, the copy renamed): no second one is written
    // under a name now free.
    const CopyNames copies(source);
    QStringList names;
    for (int number = 1; number <= kMostCopies; ++number)
        names << copies.at(number);
    const QString before = holdingExactly(names, bytes);
    bool placed = !before.isEmpty();
    bool writtenNow = false;
    if (placed)
        result.copyPath = before;
    for (int number = 1; number <= kMostCopies && !placed; ++number) {
        result.copyPath = copies.at(number);
        if (holdsExactly(result.copyPath, bytes)) {
            placed = true;
            break;
        }
        WholeFile::Writer copy(result.copyPath, WholeFile::Place::New);
        QString reason = copy.open();
        if (reason.isEmpty()) {
            errno = 0;
            if (copy.device().write(bytes) != bytes.size())
                reason = QStringLiteral("not written");
            else
                reason = copy.commit();
        }
        if (reason.isEmpty())
            placed = writtenNow = true;
        else if (copy.error() != EEXIST) {
            // The system's own words say why (a folder that may not be
            // written, a full disk).
            result.problem = QStringLiteral("the copy could not be written in its folder (") + reason + QLatin1Char(')');
            return result;
        }
    }
    if (!placed) {
        result.problem = QStringLiteral("the copy could not be written in its folder");
        return result;
    }
    // Counted as fixed only once the file written is read back and stands
    // as the photo's own EXIF block says it should.
    QString unsound = decodesCleanly(result.copyPath) ? whyNotStanding(result.copyPath, made->stored, made->orientation)
                                                      : QStringLiteral("the copy could not be read back");
    if (!unsound.isEmpty()) {
        if (writtenNow)
            removeWritten(result.copyPath, bytes);
        result.problem = std::move(unsound);
        return result;
    }
    result.outcome = Outcome::Written;
    return result;
}

} // namespace OrientationFix
