#include "model/PhotoFrameGuesses.h"

#include "model/FrameEvidence.h"
#include "model/Layer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace PhotoFrameGuesses {

namespace {
constexpr double kBasisSide = 1280;

bool isShape(QSizeF shape)
{
    return std::isfinite(shape.width()) && std::isfinite(shape.height()) && shape.width() > 0 && shape.height() > 0;
}

bool usable(const QRectF& crop)
{
    return std::isfinite(crop.left()) && std::isfinite(crop.top()) && isShape(crop.size());
}

// Two bases of frames of one shape at different sizes: the shorter side
// rounded otherwise by a pixel.
bool sameBasis(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
}

// A frame of `frames` has the basis `frame` has.
bool sameBasisAs(const QList<ImageFrame>& frames, const ImageFrame& frame)
{
    const QSizeF basis = Layer::basisOfFrame(frame.stored);
    return std::any_of(frames.cbegin(), frames.cend(), [&](const ImageFrame& known) {
        return known.sideways == frame.sideways && Layer::basisOfFrame(known.stored) == basis;
    });
}

// The zoom of the crop on `basis`, in per cent: the fraction of the basis
// its relatively longer side takes.
double zoomOn(const QRectF& crop, QSizeF basis)
{
    return 100 * std::max(crop.width() / basis.width(), crop.height() / basis.height());
}

using FrameEvidence::zoomFits;

// The bases on which the zoom puts the crop's relatively longer side at the
// zoom's share of a side shorter than 1280: that side is the basis's.
QList<QSizeF> basesOfZoom(const QRectF& crop, double zoom)
{
    QList<QSizeF> bases;
    if (!(zoom > 0))
        return bases;
    const auto side = [&](double length) -> std::optional<double> {
        const double value = length * 100 / zoom;
        if (std::abs(value - std::round(value)) > 0.05 || std::round(value) < 1 || std::round(value) >= kBasisSide)
            return std::nullopt;
        return std::round(value);
    };
    if (const std::optional<double> w = side(crop.width()))
        bases.append(QSizeF(*w, kBasisSide));
    if (const std::optional<double> h = side(crop.height()))
        bases.append(QSizeF(kBasisSide, *h));
    return bases;
}
} // namespace

bool sameShape(QSizeF a, QSizeF b)
{
    if (!isShape(a) || !isShape(b))
        return false;
    const double ra = a.width() / a.height();
    const double rb = b.width() / b.height();
    return std::abs(ra - rb) <= 0.02 * rb;
}

bool cropMadeOn(const Layer& photo, QSize stored)
{
    const QRectF crop = photo.crop();
    const QSizeF basis = Layer::basisOfFrame(stored);
    if (!usable(crop) || basis.isEmpty() || !FrameEvidence::liesOn(crop, basis))
        return false;
    if (const std::optional<double> zoom = photo.zoomReadWithCrop())
        return zoomFits(crop, basis, *zoom);
    return FrameEvidence::isLargestCentredOn(crop, basis);
}

bool cropProvesItsFrame(const Layer& photo)
{
    const std::optional<ImageFrame> measured = photo.measuredFrame();
    if (!measured || !measured->isValid() || measured->orientationUnreadable || !photo.cropIsAsRead())
        return false;
    return FrameEvidence::cropProves(photo.crop(), photo.zoomReadWithCrop(), Layer::basisOfFrame(measured->stored));
}

std::optional<ImageFrame> samePictureMadeOn(const Layer& photo, const ImageFrame& file)
{
    const QRectF crop = photo.crop();
    if (!file.isValid() || file.orientationUnreadable || !usable(crop))
        return std::nullopt;
    // The frames of the file's upright picture: the file's own, it stored on
    // its other side, and each at the sizes whose bases round the shorter
    // side otherwise (a basis taken as a frame of its own).
    QList<ImageFrame> frames{file};
    const auto atOtherSizes = [&](const ImageFrame& frame) {
        const QSizeF basis = Layer::basisOfFrame(frame.stored);
        if (basis.isEmpty())
            return;
        const bool wide = basis.width() >= basis.height();
        const double shorter = std::min(frame.stored.width(), frame.stored.height());
        const double longer = std::max(frame.stored.width(), frame.stored.height());
        const int from = int(std::floor(kBasisSide * (shorter - 1) / (longer + 0.5)));
        const int to = int(std::ceil(kBasisSide * (shorter + 1) / (longer - 0.5)));
        for (int side = std::max(from, 1); side <= std::min(to, int(kBasisSide)); ++side) {
            const ImageFrame other{wide ? QSize(int(kBasisSide), side) : QSize(side, int(kBasisSide)), frame.sideways,
                                   false};
            if (!(other.stored == frame.stored) && !sameBasisAs(frames, other)
                && FrameEvidence::samePictureAtAnotherSize(other.upright(), file.upright()))
                frames.append(other);
        }
    };
    atOtherSizes(file);
    if (file.stored.width() != file.stored.height()) {
        const ImageFrame turned{file.stored.transposed(), !file.sideways, false};
        frames.append(turned);
        atOtherSizes(turned);
    }
    // The frame it was made on: where the zoom read with it is its zoom the
    // nearest (the file's own where it is as near), else the first it fits.
    const std::optional<double> zoom = photo.zoomReadWithCrop();
    std::optional<ImageFrame> best;
    double bestOff = 0;
    for (const ImageFrame& frame : std::as_const(frames)) {
        if (!cropMadeOn(photo, frame.stored))
            continue;
        const double off = zoom ? std::abs(zoomOn(crop, Layer::basisOfFrame(frame.stored)) - *zoom) : 0;
        if (!best || off < bestOff - 1e-9) {
            best = frame;
            bestOff = off;
        }
    }
    if (!best || *best == file)
        return std::nullopt;
    return best;
}

Evidence of(Layer& photo, const QList<QSize>& framesSeen)
{
    Evidence evidence;
    const std::optional<ImageFrame> measured = photo.measuredFrame();
    const QRectF crop = photo.crop();
    if (!measured || measured->orientationUnreadable || !measured->isValid() || !usable(crop))
        return evidence;
    const QSize stored = measured->stored;
    const QSizeF upright(measured->upright());
    const QSizeF own = Layer::basisOfFrame(stored);
    const QSizeF turned = Layer::basisOfFrame(stored.transposed());
    const bool square = stored.width() == stored.height();

    // The frames the crop may have been made on, besides its file's: the
    // basis each stores and the frame itself, whose sides give a shape
    // exactly (a basis alone gives it to its rounding).
    struct Frame {
        QSizeF basis;
        QSizeF stored;
        bool ofZoom = false; // a frame only the zoom read tells of
    };
    QList<Frame> others;
    const auto consider = [&](QSizeF basis, QSizeF frame, bool ofZoom = false) {
        if (basis.isEmpty() || sameBasis(basis, own) || sameBasis(basis, turned))
            return;
        for (const Frame& known : std::as_const(others))
            if (sameBasis(known.basis, basis))
                return;
        others.append({basis, frame, ofZoom});
    };
    // A camera's frame (3:2) beside the frames of the photos beside it: the
    // frame of a picture no photo of the group keeps any more.
    QList<QSize> frames = framesSeen;
    frames << QSize(3000, 2000);
    for (const QSize& frame : std::as_const(frames)) {
        consider(Layer::basisOfFrame(frame), QSizeF(frame));
        consider(Layer::basisOfFrame(frame.transposed()), QSizeF(frame.transposed()));
    }
    const std::optional<double> zoom = photo.zoomReadWithCrop();
    if (zoom)
        for (const QSizeF& basis : basesOfZoom(crop, *zoom))
            consider(basis, basis, true);

    // The zoom read tells only where the program that wrote it measured it
    // on some frame: a zoom no frame gives is no evidence. A frame made of
    // the zoom itself fits it by its making: it tells only of a crop that
    // lies on neither side of its file. A crop written by another tool
    // inside its file, its zoom left as it was, is a crop of that file.
    bool zoomTells = false;
    if (zoom) {
        const bool liesOnItsFile = FrameEvidence::liesOn(crop, own) || FrameEvidence::liesOn(crop, turned);
        zoomTells = (FrameEvidence::liesOn(crop, own) && zoomFits(crop, own, *zoom))
                    || (FrameEvidence::liesOn(crop, turned) && zoomFits(crop, turned, *zoom));
        for (const Frame& other : std::as_const(others))
            zoomTells = zoomTells
                        || ((!other.ofZoom || !liesOnItsFile) && FrameEvidence::liesOn(crop, other.basis)
                            && zoomFits(crop, other.basis, *zoom));
    }
    const auto fits = [&](QSizeF basis, bool file) {
        if (!FrameEvidence::liesOn(crop, basis))
            return false;
        if (zoomTells)
            return zoomFits(crop, basis, *zoom);
        return file || FrameEvidence::isLargestCentredOn(crop, basis);
    };
    // The largest crop of its shape in the middle of another frame it fits,
    // and not of its file's, was made on that frame, whatever else fits,
    // where no zoom tells: a crop inside its file at the zoom the program
    // gives it there is a crop of that file (another tool's, perhaps).
    bool centredElsewhere = false;
    for (const Frame& other : std::as_const(others))
        centredElsewhere = centredElsewhere
                           || (!zoomTells && fits(other.basis, false)
                               && FrameEvidence::isLargestCentredOn(crop, other.basis));
    evidence.fitsFile = fits(own, true) && !(centredElsewhere && !FrameEvidence::isLargestCentredOn(crop, own));
    evidence.fitsFileTurned = !square && fits(turned, true)
                              && !(centredElsewhere && !FrameEvidence::isLargestCentredOn(crop, turned));

    const QSizeF now = photo.cropShape();
    // The first guess of a shape is kept: the same photo before another.
    // A crop that fits its file keeps the shape it has now without a guess;
    // one that does not may have been made for that shape on another frame.
    const bool offItsFile = !evidence.fitsFile;
    // Each guess of another picture names the frame it was made on: the
    // stored frame whose basis the crop lies on, upright as the guess has it.
    const auto add = [&](QSizeF shape, bool samePhoto, bool tagTurned = false, ImageFrame frame = {}) {
        if (!isShape(shape) || (!offItsFile && sameShape(shape, now)))
            return;
        for (const Guess& guess : std::as_const(evidence.guesses))
            if (sameShape(guess.shape, shape))
                return;
        evidence.guesses.append({shape, samePhoto, tagTurned, samePhoto ? ImageFrame{} : frame});
    };
    const QSize storedTurned = stored.transposed();
    if (evidence.fitsFileTurned) {
        // Stored turned, standing as it stands now: the picture turned
        // losslessly. Standing the other way: another picture.
        add(FrameEvidence::shapeOn(crop, turned, upright), true);
        add(FrameEvidence::shapeOn(crop, turned, upright.transposed()), false, false,
            ImageFrame{storedTurned, measured->sideways, false});
    }
    if (evidence.fitsFile)
        add(FrameEvidence::shapeOn(crop, own, upright.transposed()), false, true,
            ImageFrame{stored, !measured->sideways, false});
    for (const Frame& other : std::as_const(others)) {
        if (!fits(other.basis, false))
            continue;
        evidence.fitsAnother = true;
        const QSize frame(int(std::lround(other.stored.width())), int(std::lround(other.stored.height())));
        add(FrameEvidence::shapeOn(crop, other.basis, other.stored), false, false, ImageFrame{frame, false, false});
        add(FrameEvidence::shapeOn(crop, other.basis, other.stored.transposed()), false, false,
            ImageFrame{frame, true, false});
    }
    return evidence;
}

} // namespace PhotoFrameGuesses
