// The pictures of a layer: the loaded picture, the cropped picture built from
// it on demand, releasing the full picture, and the image file's pixel size.
#include "model/Layer.h"
#include "model/AlphaReads.h"

#include "app/Answers.h"
#include "app/GuiGiveWay.h"
#include "app/MemoryShort.h"
#include "app/PictureMemory.h"
#include "app/TextHelpers.h"
#include "model/GroupFramePainting.h"
#include "model/LoadsElsewhere.h"
#include "model/PictureOps.h"
#include "model/PictureSource.h"
#include "model/SpreadItems.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {
constexpr double kBasisSide = 1280;

qint64 roundedPixels(double value)
{
    return std::isfinite(value) ? qint64(std::llround(value)) : 0;
}

using PictureOps::isInvalidCrop;

// The whole pixels p() cuts for a crop.
QRect partOf(const QRectF& crop)
{
    return QRect(int(roundedPixels(crop.left())), int(roundedPixels(crop.top())), int(roundedPixels(crop.width())),
                 int(roundedPixels(crop.height())));
}

// A crop lying wholly on an opaque or premultiplied picture, as a
// premultiplied picture: the same pixels drawing it onto a cleared picture
// gives, copied in one pass (a print-size picture is hundreds of megabytes).
// Null when the crop reaches off the picture or the picture has another form.
QImage cropLyingOnPicture(const QImage& picture, qint64 left, qint64 top, qint64 width, qint64 height)
{
    if (picture.isNull() || width < 1 || height < 1 || left < 0 || top < 0 || left + width > picture.width()
        || top + height > picture.height())
        return QImage();
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied)
        return QImage();
    // Every pixel is written below: the picture need not be cleared first.
    QImage copied = PictureMemory::newPicture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (copied.isNull())
        return QImage();
    // An opaque pixel is drawn as itself with full alpha.
    const QRgb alpha = picture.format() == QImage::Format_RGB32 ? 0xFF000000u : 0u;
    for (int y = 0; y < int(height); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(picture.constScanLine(int(top) + y)) + left;
        QRgb* out = reinterpret_cast<QRgb*>(copied.scanLine(y));
        for (int x = 0; x < int(width); ++x)
            out[x] = in[x] | alpha;
    }
    return copied;
}

// Pictures up to this size are cut by reading the part where it lies
// (partLyingOnSmallPicture): a cut holds its whole picture then, which for
// these (the strip's thumbnails, the canvas's decodes of small cells, the
// neutral cells) is a few hundred kilobytes at most.
constexpr qsizetype kReadInPlaceBytes = qsizetype(2) << 20;

void releaseHeldPicture(void* held)
{
    delete static_cast<QImage*>(held);
}

// The rows of opaque pictures this thread has read for their alpha.
thread_local quint64 alphaRowsRead = 0;

// Whether every pixel of the rows of an opaque picture holds full alpha.
bool fullAlphaInRows(const QImage& picture, const QRect& part)
{
    // A row's pixels taken together, with no test per pixel.
    for (int y = part.top(); y <= part.bottom(); ++y) {
        ++alphaRowsRead;
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + part.left();
        QRgb all = 0xffffffffu;
        for (int x = 0; x < part.width(); ++x)
            all &= row[x];
        if (qAlpha(all) != 255)
            return false;
    }
    return true;
}

// Whether each small opaque picture this thread has looked at holds full
// alpha throughout, by its cache key (which changes with every change of
// its pixels): the thousands of photos an undo or redo gives back show the
// strip thumbnails at hand, each read whole where it was made or at its
// first cut, and not again. Each thread keeps its own, so no thread waits
// on another; an answer for a picture gone costs a few bytes, and all are
// let go past kMostWholeAnswers.
constexpr qsizetype kMostWholeAnswers = qsizetype(1) << 17;
thread_local QHash<qint64, bool> wholeAnswers;

QHash<qint64, bool>::const_iterator noteWholeAnswer(qint64 key, bool whole)
{
    if (wholeAnswers.size() >= kMostWholeAnswers)
        wholeAnswers.clear();
    return wholeAnswers.insert(key, whole);
}

// Whether every pixel of the part of an opaque picture holds full alpha, as
// its form promises: read as premultiplied, it is then what
// cropLyingOnPicture's copy gives.
bool fullAlphaThroughout(const QImage& picture, const QRect& part)
{
    const qint64 key = picture.cacheKey();
    auto found = wholeAnswers.constFind(key);
    if (found == wholeAnswers.constEnd())
        found = noteWholeAnswer(key, fullAlphaInRows(picture, picture.rect()));
    // A picture whose alpha falls short somewhere may still be whole within
    // the part.
    return found.value() || fullAlphaInRows(picture, part);
}

// A crop lying wholly on a small opaque or premultiplied picture, as a
// premultiplied picture that reads the picture's own pixels where they are:
// the same pixels, in the same form, as cropLyingOnPicture's copy, with no
// memory of its own to be found and written: the thousands of photos an
// undo or redo gives back each show the thumbnail at hand cut at its crop at
// once, and a copy of each was a fresh block of memory on the window's
// thread. Read-only: whatever would change its pixels copies them first, so
// the picture it was cut from never changes. Null when the picture is large,
// of another form or the crop reaches off it.
QImage partLyingOnSmallPicture(const QImage& picture, const QRect& part)
{
    if (picture.isNull() || picture.sizeInBytes() > kReadInPlaceBytes || part.isEmpty()
        || !picture.rect().contains(part))
        return QImage();
    if (picture.format() != QImage::Format_ARGB32_Premultiplied
        && (picture.format() != QImage::Format_RGB32 || !fullAlphaThroughout(picture, part)))
        return QImage();
    const uchar* first = picture.constScanLine(part.y()) + qsizetype(part.x()) * 4;
    auto* held = new QImage(picture);
    QImage cut(first, part.width(), part.height(), picture.bytesPerLine(), QImage::Format_ARGB32_Premultiplied,
               &releaseHeldPicture, held);
    if (cut.isNull())
        delete held;
    return cut;
}

// The cuts the layers hold, shared between those that cut one picture at
// one part: the 2,000 items of a group that all name one photo, or the grey
// cells of a group whose photos are not decoded yet, hold one copy of the
// pixels, made once, instead of one each at every first drawing. Only small
// cuts are shared, and a cut no layer holds any more is let go at the next
// look: this holds nothing of its own.
class SharedCuts {
public:
    static SharedCuts& instance()
    {
        static SharedCuts cuts;
        return cuts;
    }
    // A thread that finds the cuts in another's hands goes without them
    // (its layer cuts for itself) rather than wait: the window's thread
    // never waits on a worker, and a worker kept off its processor by other
    // programs could hold them for a long while.
    QImage find(qint64 from, const QRect& part)
    {
        const std::unique_lock<QMutex> locked(m_lock, std::try_to_lock);
        if (!locked.owns_lock())
            return QImage();
        letGoUnheld();
        for (const Entry& entry : std::as_const(m_entries))
            if (entry.from == from && entry.part == part)
                return entry.cut;
        return QImage();
    }
    void keep(qint64 from, const QRect& part, const QImage& cut)
    {
        if (cut.sizeInBytes() > kLargestBytes)
            return;
        const std::unique_lock<QMutex> locked(m_lock, std::try_to_lock);
        if (!locked.owns_lock())
            return;
        letGoUnheld();
        if (m_entries.size() >= kMostKept)
            m_entries.removeFirst();
        m_entries.append(Entry{from, part, cut});
    }

private:
    static constexpr qsizetype kLargestBytes = qsizetype(2) << 20;
    static constexpr qsizetype kMostKept = 32;
    struct Entry {
        qint64 from = 0;
        QRect part;
        QImage cut;
    };
    void letGoUnheld()
    {
        m_entries.removeIf([](const Entry& entry) { return entry.cut.isDetached(); });
    }
    QMutex m_lock;
    QList<Entry> m_entries;
};

bool isUsableRect(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) && std::isfinite(r.height())
           && r.width() > 0 && r.height() > 0;
}

bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.left() == b.left() && a.top() == b.top() && a.width() == b.width() && a.height() == b.height();
}

QString resolvedFile(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QString();
    return QDir::cleanPath(path);
}
} // namespace

void Layer::setLoadedPicture(const QImage& picture)
{
    mp = picture;
    // A new picture comes in its final colours unless its loader says not.
    pendingColourProfile.clear();
    pendingColourTarget.clear();
    // Only the placeholder of freeMPmemory stands for a released picture; any
    // other picture (or none) ends that.
    mpRestore = false;
}

void Layer::setP(const QImage& picture)
{
    setLoadedPicture(picture);
    if (picture.isNull())
        return;
    // The caller says when the cut is to be made anew.
    const bool changed = hasChanged;
    setWholeCrop();
    hasChanged = changed;
}

void Layer::sharePicturesOf(const Layer& other)
{
    setLoadedPicture(other.mp);
    // A released picture stays released: its cut stands for the crop.
    mpRestore = other.mpRestore;
    mpRestoreWidth = other.mpRestoreWidth;
    mpRestoreHeight = other.mpRestoreHeight;
    m_releasedCut = other.m_releasedCut;
    bufferedCroppedPicture = other.bufferedCroppedPicture;
    m_cutFromKey = other.m_cutFromKey;
    m_cutRect = other.m_cutRect;
    m_cutKey = other.m_cutKey;
}

void Layer::loadMissingPicture()
{
    if (ImagePath.contains(QLatin1String("THISISATEXTLAYER")) && txtpic) {
        setP(txtpic->DrawTextPicture());
        return;
    }
    if (ImagePath.contains(QLatin1String("THISISACOLORLAYER")) && colorpic) {
        setLoadedPicture(PictureOps::drawColorPicture(colorpic.get()));
        hasChanged = true;
        return;
    }
    const QString file = resolvedFile(ImagePath);
    if (file.isEmpty())
        return;
    const std::optional<LoadedPicture> loaded =
        PictureSource::loadJPEG(file, QStringLiteral("Medium"), false, QStringLiteral("sRGB"));
    if (loaded && loaded->warning == kFileMissing) {
        markPhotoMissing(loaded->faultOfMissing());
        return;
    }
    if (!loaded || loaded->picture.isNull())
        return;
    // The picture is cut at the crop of record (a crop without area at the
    // part of the photo it stands for).
    setPwithoutshanking(loaded->picture);
}

std::optional<QRgb> Layer::plainFill() const
{
    if (!isColorLayer() || !colorpic || mp.isNull())
        return std::nullopt;
    if (mp.format() != QImage::Format_RGB32 && mp.format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    // The part p() cuts, rounded as it rounds it (held within reach of the
    // picture, so a part reaching beyond it still does).
    const auto held = [](double value, qint64 low, qint64 side) {
        return int(std::clamp<qint64>(roundedPixels(value), low, side + 1));
    };
    const QRectF crop = cropOnPicture();
    const QRect part(held(crop.left(), -1, mp.width()), held(crop.top(), -1, mp.height()),
                     held(crop.width(), 0, mp.width()), held(crop.height(), 0, mp.height()));
    if (part.isEmpty() || !mp.rect().contains(part))
        return std::nullopt;
    // The box's picture is one colour throughout, as drawn or scaled down;
    // an opaque picture is cut with full alpha.
    const QRgb alpha = mp.format() == QImage::Format_RGB32 ? 0xFF000000u : 0u;
    return reinterpret_cast<const QRgb*>(mp.constScanLine(part.y()))[part.x()] | alpha;
}

bool Layer::cropFitsPicture() const
{
    return !mp.isNull() && !isInvalidCrop(cropOnPicture(), mp.width(), mp.height());
}

void Layer::showJudgedAgainst(QSizeF frame, bool misfits)
{
    if (misfits) {
        showFittedTo(frame);
        return;
    }
    // The crop as stored where the picture held can be cut at it; else, as
    // p() has it, refitted to the item's own frame.
    const QSizeF picture = pictureSize();
    const std::optional<QRectF> stored = cropIn(picture, true);
    if (picture.isEmpty() || (stored && !isInvalidCrop(*stored, picture.width(), picture.height())))
        showAsStored();
    else
        showFittedTo(QSizeF(Width, Height));
}

Layer::PictureOrigin Layer::originOf(const QImage& picture) const
{
    // A cut is the same pixels for the same picture and part: it is the
    // source, not the cut's own buffer, that tells whether two are equal.
    if (!picture.isNull() && m_cutKey != 0 && picture.cacheKey() == m_cutKey)
        return {m_cutFromKey, m_cutRect};
    return {picture.cacheKey(), QRect()};
}

QImage Layer::p()
{
    if (!sublayers.isEmpty())
        return mp.isNull() ? PictureOps::transparentPixel() : mp;

    if (photoMissing())
        return missingPhotoPicture();

    // On the canvas, a photo whose file tells no frame waits for its decode
    // on a worker (LoadsElsewhere.h).
    if (mp.isNull() && !(LoadsElsewhere::active() && SpreadItems::isImageItem(*this) && uprightFileSize().isEmpty()))
        loadMissingPicture();
    // The load found the photo missing.
    if (photoMissing())
        return missingPhotoPicture();

    if (mpRestore)
        return releasedCut();

    if (!bufferedCroppedPicture.isNull() && !hasChanged)
        return bufferedCroppedPicture;

    QRectF crop = cropOnPicture();
    // A crop the picture cannot be cut at (a file edited by hand, a picture
    // a few pixels large) is shown refitted to the item's own frame; the
    // crop of record stays.
    if (!mp.isNull() && isInvalidCrop(crop, mp.width(), mp.height())
        && !fitApplies()) {
        showFittedTo(QSizeF(Width, Height));
        crop = cropOnPicture();
    }
    // Without a picture: a transparent one of the crop's size.
    if (mp.isNull())
        crop = this->crop();

    const QRect part = partOf(crop);
    const qint64 w = part.width();
    const qint64 h = part.height();
    // A fresh picture shown whole is shown as it is.
    if (!hasChanged && bufferedCroppedPicture.isNull() && !mp.isNull() && part == mp.rect())
        return mp;
    // A layer moved to another frame, or refitted to the crop it had, asks
    // for the cut it already holds.
    if (!bufferedCroppedPicture.isNull() && bufferedCroppedPicture.cacheKey() == m_cutKey
        && mp.cacheKey() == m_cutFromKey && part == m_cutRect) {
        hasChanged = false;
        return bufferedCroppedPicture;
    }
    // The whole of a premultiplied picture cuts to the same pixels: the cut
    // shares them (changing either copies them first).
    if (part == mp.rect() && mp.format() == QImage::Format_ARGB32_Premultiplied) {
        bufferedCroppedPicture = mp;
        m_cutFromKey = mp.cacheKey();
        m_cutRect = part;
        m_cutKey = bufferedCroppedPicture.cacheKey();
        hasChanged = false;
        return bufferedCroppedPicture;
    }
    if (QImage shared = SharedCuts::instance().find(mp.cacheKey(), part); !shared.isNull()) {
        bufferedCroppedPicture = shared;
        m_cutFromKey = mp.cacheKey();
        m_cutRect = part;
        m_cutKey = bufferedCroppedPicture.cacheKey();
        hasChanged = false;
        return bufferedCroppedPicture;
    }
    QImage lying = partLyingOnSmallPicture(mp, part);
    if (lying.isNull())
        lying = cropLyingOnPicture(mp, part.x(), part.y(), w, h);
    if (!lying.isNull()) {
        SharedCuts::instance().keep(mp.cacheKey(), part, lying);
        bufferedCroppedPicture = lying;
        m_cutFromKey = mp.cacheKey();
        m_cutRect = part;
        m_cutKey = bufferedCroppedPicture.cacheKey();
        hasChanged = false;
        return bufferedCroppedPicture;
    }
    bufferedCroppedPicture = PictureOps::smartCreateNewPicture(bufferedCroppedPicture, w, h);
    if (bufferedCroppedPicture.isNull()) {
        // No picture of the crop's size can be made (no area, or too large):
        // callers still get a picture to draw. One that could be made but
        // found no memory is told, once for the photo and once for all the
        // photos of the drawing that met it.
        if (PictureOps::isMakeable(w, h) && !mp.isNull() && !isTextLayer() && !isColorLayer())
            MemoryShort::photoNotDrawn(QFileInfo(ImagePath).fileName());
        bufferedCroppedPicture = PictureOps::transparentPixel();
    } else if (!mp.isNull()) {
        PictureOps::drawPictureBetter(bufferedCroppedPicture, mp, 0, 0, int(w), int(h), part.x(), part.y(), int(w),
                                      int(h));
    }
    m_cutKey = 0;
    hasChanged = false;
    return bufferedCroppedPicture;
}

QImage Layer::releasedCut()
{
    // Cut from the photo at the refit shown now, it is that refit's pixels:
    // cutting it again inside itself would round the refit otherwise.
    if (releasedCutIsShownFit() && !bufferedCroppedPicture.isNull()) {
        hasChanged = false;
        return bufferedCroppedPicture;
    }
    // The cut held stands for the part of the photo it was cut at: a crop
    // shown inside it since (a drawing's refit) is cut from it.
    const std::optional<QRectF> shown = cropFractions();
    const QRectF& held = m_releasedCut;
    if (!bufferedCroppedPicture.isNull() && shown && isUsableRect(held) && !sameRect(*shown, held)) {
        const double sx = bufferedCroppedPicture.width() / held.width();
        const double sy = bufferedCroppedPicture.height() / held.height();
        const QRect part(int(std::lround((shown->left() - held.left()) * sx)),
                         int(std::lround((shown->top() - held.top()) * sy)),
                         std::max(1, int(std::lround(shown->width() * sx))),
                         std::max(1, int(std::lround(shown->height() * sy))));
        const QRect inside = part.intersected(bufferedCroppedPicture.rect());
        if (!inside.isEmpty()) {
            bufferedCroppedPicture = bufferedCroppedPicture.copy(inside);
            m_cutKey = 0;
        }
        m_releasedCut = *shown;
    }
    hasChanged = false;
    return bufferedCroppedPicture.isNull() ? PictureOps::transparentPixel() : bufferedCroppedPicture;
}

QSize Layer::missingPictureSize()
{
    // The shape of its cell once laid out (a photo of unknown shape takes
    // the one its group leaves it), else of its crop; as large as the crop
    // is on the 1280 basis of the upright photo, so the sign keeps its share
    // of the cell whatever the photo's size.
    const QSizeF shape = Width >= 1 && Height >= 1 ? QSizeF(Width, Height) : cropShape();
    double side = kBasisSide;
    const QSize upright = uprightFileSize();
    if (const std::optional<QRectF> crop = cropOnUprightFile(); crop && !upright.isEmpty())
        side = std::max(crop->width(), crop->height()) * kBasisSide / std::max(upright.width(), upright.height());
    else if (std::isfinite(pictureCropWidth) && std::isfinite(pictureCropHeight)
             && std::max(pictureCropWidth, pictureCropHeight) >= 1)
        side = std::max(pictureCropWidth, pictureCropHeight);
    return QSize(int(std::max<qint64>(1, roundedPixels(PictureOps::fitWidth(shape.width(), shape.height(), side, side)))),
                 int(std::max<qint64>(1, roundedPixels(PictureOps::fitHeight(shape.width(), shape.height(), side, side)))));
}

QImage Layer::missingPhotoPicture()
{
    // The one missing-file picture, drawn as the group renderer draws it
    // into the cell, so every path shows the same.
    // A cut held from before the photo went is no missing-file picture.
    const QSize size = missingPictureSize();
    if (bufferedCroppedPicture.isNull() || hasChanged || bufferedCroppedPicture.size() != size
        || bufferedCroppedPicture.cacheKey() != m_missingPictureKey) {
        // One picture for every item of its size and cause (a group of many
        // missing photos holds a few, not one each).
        bufferedCroppedPicture = GroupFramePainting::sharedMissingFilePlaceholder(size, photoFault());
        if (bufferedCroppedPicture.isNull())
            bufferedCroppedPicture = PictureOps::transparentPixel();
        m_cutKey = 0;
        m_missingPictureKey = bufferedCroppedPicture.cacheKey();
        hasChanged = false;
    }
    return bufferedCroppedPicture;
}

namespace {
QImage releasedPlaceholder()
{
    QImage placeholder(10, 10, QImage::Format_ARGB32_Premultiplied);
    placeholder.fill(Qt::transparent);
    return placeholder;
}
} // namespace

void Layer::freeMPmemory()
{
    if (bufferedCroppedPicture.isNull() || colorpic || mp.isNull() || mpRestore)
        return;
    const qint64 w = mp.width();
    const qint64 h = mp.height();
    m_releasedCut = cropFractions().value_or(QRectF(0, 0, 1, 1));
    m_releasedFit = fitApplies() ? m_fit : DrawingFit{};
    mp = releasedPlaceholder();
    mpRestore = true;
    mpRestoreWidth = w;
    mpRestoreHeight = h;
}

void Layer::holdCutOnly(const QImage& cut)
{
    if (cut.isNull())
        return;
    const std::optional<QRectF> shown = cropFractions();
    const QRectF part = shown && isUsableRect(*shown) ? *shown : QRectF(0, 0, 1, 1);
    setLoadedPicture(releasedPlaceholder());
    bufferedCroppedPicture = cut;
    m_releasedCut = part;
    m_releasedFit = DrawingFit{};
    mpRestore = true;
    mpRestoreWidth = std::max<qint64>(1, roundedPixels(cut.width() / part.width()));
    mpRestoreHeight = std::max<qint64>(1, roundedPixels(cut.height() / part.height()));
    m_cutKey = 0;
    hasChanged = false;
}

bool Layer::needsOpaquenessDrawn() const
{
    if (lockCrop || mp.isNull() || ImagePath.contains(QLatin1String("THISISATEXTLAYER")))
        return false;
    const QRectF crop = cropOnPicture();
    const QSizeF picture = pictureSize();
    return crop.height() < picture.height() || crop.width() < picture.width();
}

namespace {
// The image file's stored frame and its turn, from its header: read once
// for each state of the file, a failure too, and never by a decode (this is
// asked on the GUI thread, again and again for a photo of unknown shape).
ImageFrame readFrameOf(const QString& imagePath)
{
    QString file = resolvedFile(imagePath);
    if (file.isEmpty()) {
        const QString native = QDir::fromNativeSeparators(imagePath);
        if (!QDir::isAbsolutePath(native))
            return ImageFrame();
        file = native;
    }
    // A frame learned before needs no file access at all. What the loader
    // cannot make a picture of (another kind of picture under the photo's
    // name, say) gives no frame either: its shape is not the photo's.
    return PictureSource::imageFileFrame(file);
}
} // namespace

namespace {
// The files whose frame could not be read while this thread's outermost
// Layer::FrameReadsOnce lives.
struct FailedFrameReads {
    int depth = 0;
    QSet<QString> paths;
    // Which outermost span this is: spans of all threads count from one
    // number, so a layer marked in one is never taken as failed in another.
    quint64 span = 0;
};
thread_local FailedFrameReads t_failedFrameReads;
std::atomic<quint64> frameReadSpans{0};
} // namespace

Layer::FrameReadsOnce::FrameReadsOnce()
{
    if (t_failedFrameReads.depth++ == 0)
        t_failedFrameReads.span = ++frameReadSpans;
}

Layer::FrameReadsOnce::~FrameReadsOnce()
{
    if (--t_failedFrameReads.depth == 0)
        t_failedFrameReads.paths.clear();
}

void Layer::readImageFileFrame() const
{
    FailedFrameReads& failed = t_failedFrameReads;
    if (failed.depth > 0 && m_frameFailedIn == failed.span)
        return;
    if (failed.depth > 0 && failed.paths.contains(ImagePath)) {
        m_frameFailedIn = failed.span;
        return;
    }
    const ImageFrame frame = readFrameOf(ImagePath);
    // A photo whose file gives no frame keeps the one the album recorded:
    // its cell has the shape its crop has on it. (Showing another picture,
    // it is measured on the record already; what is asked then is the
    // file's own frame.)
    if (!frame.isValid() && m_recordedFrame && !m_another.valid) {
        measureAgainstRecord(*m_recordedFrame);
        return;
    }
    if (!frame.isValid()) {
        if (failed.depth > 0) {
            failed.paths.insert(ImagePath);
            m_frameFailedIn = failed.span;
        }
        return;
    }
    measureAgainstRecord(frame);
}

ImageFrame Layer::fileFrameNow() const
{
    return readFrameOf(ImagePath);
}

void Layer::setImageFileFrame(const ImageFrame& frame)
{
    measureOn(frame, frame);
}

void Layer::measureOn(const ImageFrame& design, const ImageFrame& file) const
{
    mimagefilewidth = design.stored.width();
    mimagefileheight = design.stored.height();
    mimageSideways = design.sideways;
    mimageOrientationUnreadable = design.orientationUnreadable;
    if (file.isValid() && !(file == design))
        m_fileAsRead = file;
    else
        m_fileAsRead.reset();
}

qint64 Layer::imagefilewidth() const
{
    if (mimagefilewidth == 0)
        readImageFileFrame();
    return mimagefilewidth;
}

qint64 Layer::imagefileheight() const
{
    if (mimagefileheight == 0)
        readImageFileFrame();
    return mimagefileheight;
}

QSize Layer::uprightPixels() const
{
    const QSize measured = uprightFileSize();
    return m_fileAsRead && !measured.isEmpty() ? m_fileAsRead->upright() : measured;
}

QSize Layer::storedPixels() const
{
    const QSize measured{int(imagefilewidth()), int(imagefileheight())};
    return m_fileAsRead && !measured.isEmpty() ? m_fileAsRead->stored : measured;
}

std::optional<ImageFrame> Layer::fileFrame() const
{
    const std::optional<ImageFrame> measured = measuredFrame();
    return measured && m_fileAsRead ? m_fileAsRead : measured;
}

QSize Layer::uprightFileSize() const
{
    // Asked of each item by every long loop over a group (its layout, its
    // pictures' plan, its drawing): one of a hundred thousand photos on the
    // GUI thread lets the window answer a quit.
    GuiGiveWay::now();
    // Found to give no picture for its orientation: how it stands upright
    // is what is not known.
    if (m_fault == PhotoFault::NoOrientation && photoMissing())
        return QSize();
    const qint64 w = imagefilewidth();
    const qint64 h = imagefileheight();
    if (w <= 0 || h <= 0)
        return QSize();
    return mimageSideways ? QSize(int(h), int(w)) : QSize(int(w), int(h));
}

bool AlphaReads::readWhole(const QImage& picture)
{
    return !picture.isNull() && picture.depth() == 32 && fullAlphaInRows(picture, picture.rect());
}

void AlphaReads::tell(const QImage& picture, bool whole)
{
    if (!picture.isNull() && picture.depth() == 32)
        noteWholeAnswer(picture.cacheKey(), whole);
}

quint64 AlphaReads::rowsReadOnThisThread()
{
    return alphaRowsRead;
}
