#include "albums/AlbumRefit.h"

#include "app/ShownLines.h"
#include "editor/resize/GroupStretch.h"
#include "model/FolvaneProject.h"
#include "model/GroupLayoutBridge.h"
#include "model/Layer.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "model/SpreadPlacement.h"
#include "model/TextPicture.h"
#include "model/ZeelGroup.h"

#include <new>

namespace AlbumRefit {
namespace {
// Sets the group's place and size and refits its image frames and crops to
// the change, measured against a snapshot taken before each side moves: the
// drag's own arithmetic, fed the group laid out at its own size in album
// pixels, never the frames of whatever drawing of its spread came last, so
// the refit is the same whether or not the spread was ever drawn, and at
// whatever size.
void stretchPageSpread(ZeelGroup& group, double left, double width, double height)
{
    constexpr double kAlbumPixels = 1;
    group.left = left;
    group.top = 0;
    group.getOutputSizes(true);
    GroupStretch::setMouseDown(group);
    GroupStretch::stretchRightreal(group, width, kAlbumPixels, true);
    GroupStretch::setMouseDown(group);
    GroupStretch::stretchBottomreal(group, height, kAlbumPixels, true);
    group.left = left;
    group.top = 0;
}
} // namespace

void markSpread(Spread& spread)
{
    // Groups never drawn yet are refitted too: the photos whose files do not
    // tell their shape take the shape the design as stored gives them first.
    for (const auto& group : spread.ZeelGroups)
        if (group)
            group->settleShapesAsStored();
    for (const auto& group : spread.ZeelGroups) {
        if (!group)
            continue;
        group->persistbleedspread = group->isFullBleed(QStringLiteral("spread"), 2.0);
        group->persistbleedpageleft = group->isFullBleed(QStringLiteral("left"), 2.0);
        group->persistbleedpageright = group->isFullBleed(QStringLiteral("right"), 2.0);
    }
    for (const auto& box : spread.txt) {
        if (!box)
            continue;
        box->shouldCenterToSpread = box->isCenteredToSpread();
        box->shouldCenterToLeft = box->isCentered(QStringLiteral("left"));
        box->shouldCenterToRight = box->isCentered(QStringLiteral("right"));
    }
}

void repairGroup(ZeelGroup& group, double W, double H, double scale)
{
    if (W <= 0 || H <= 0)
        return;
    if (group.persistbleedspread && scale != 0) {
        group.persistMaxSpread = false;
        group.persistMaxPage = false;
        stretchPageSpread(group, 0, W, H);
        group.persistbleedspread = false;
    } else if (group.persistbleedpageleft && scale != 0) {
        group.persistMaxSpread = false;
        group.persistMaxPage = false;
        stretchPageSpread(group, 0, W / 2, H);
        group.shouldCenterToSpreadAfterPositioning = false;
        group.shouldCenterAfterPositioning = true;
        group.persistbleedpageleft = false;
    } else if (group.persistbleedpageright && scale != 0) {
        group.persistMaxSpread = false;
        group.persistMaxPage = false;
        stretchPageSpread(group, W / 2, W / 2, H);
        group.shouldCenterToSpreadAfterPositioning = false;
        group.shouldCenterAfterPositioning = true;
        group.persistbleedpageright = false;
    } else {
        if (group.persistMaxPage)
            group.setWidth(W / 2);
        else if (group.persistMaxSpread)
            group.setWidth(W);
        else
            group.setWidth(std::min(group.width(), W));
        group.SetWidthAndCheckZGHeightBounds(100, H);
        group.FixLeftAndTopBounds(W, H);
    }
}

bool recropBackground(Layer& background, double W, double H)
{
    if (W <= 0 || H <= 0)
        return true;
    // On the upright photo's pixels, known whether or not its spread was
    // drawn: the same crop on every path. A background whose file gives no
    // picture now is re-cropped so too where its frame was learned (its
    // file went while the album was open); where nothing tells its shape it
    // keeps its crop.
    const QSizeF photo = background.cropSpace();
    if (photo.isEmpty())
        return false;
    const double a = W / H;
    const double pw = photo.width();
    const double ph = photo.height();
    QRectF crop;
    if (pw / ph > a) {
        const double width = ph * a;
        crop = QRectF((pw - width) / 2, 0, width, ph);
    } else {
        const double height = pw / a;
        crop = QRectF(0, (ph - height) / 2, pw, height);
    }
    background.refitCropIn(crop, photo);
    return true;
}

bool refitSpread(Spread& spread, const OpenAlbum::Size& album, double scale)
{
    const double W = album.width;
    const double H = album.height;
    {
        // Worked out from the design's values alone (each photo's crop of
        // record on its upright file, its size from its header), whatever
        // picture of it is held or none, and loading none: spreads never
        // drawn are refitted as those drawn are, and no photo is decoded.
        const GroupLayoutBridge::LoadingNone fromTheDesign;
        for (const auto& group : spread.ZeelGroups)
            if (group)
                repairGroup(*group, W, H, scale);
    }
    for (const auto& box : spread.txt)
        if (box)
            box->RepairAfterResize(W, H);
    const bool backgroundRefitted = !spread.BGimage || recropBackground(*spread.BGimage, W, H);
    // What a drawing of the spread would still do at the new size (fit the
    // groups kept maximised, hold them within the album, centre the ones
    // asked to be) is done here: the command's result is whole when it ends,
    // on the spreads the editor shows and on every other.
    SpreadPlacement::settle(spread, album);
    // The kept pictures show the old shape; a kept thumbnail as wide as the
    // strip's cell would otherwise be shown again as it is.
    spread.buffer = QImage();
    spread.bufferThumbnail = QImage();
    return backgroundRefitted;
}

namespace {
// What a change of size may write into the album (the size, its units and
// maker, the settings taken with them), to be put back whole. Taking it
// copies shared values only; putting it back allocates nothing.
struct SizeSettings {
    explicit SizeSettings(const FolvaneProject& album)
        : width(album.storedWidth())
        , height(album.storedHeight())
        , trim(album.Trim)
        , dpi(album.DPI)
        , units(album.Units)
        , company(album.AlbumCompany)
        , companySize(album.AlbumCompanySize)
        , supplier(album.currentSupplier)
        , supplierAlbum(album.currentSupplierAlbum)
        , minSpreads(album.minSpreadCount)
        , maxSpreads(album.maxSpreadCount)
        , name(album.Name)
        , rts{album.rtcenterToGutter(), album.rtcenterToTrim(),   album.rtColorProfile(),
              album.rtgutterTrimOn(),   album.rtgutterTrimUnits(), album.rtgutterTrimValue(),
              album.rtsafeGuidesOn(),   album.rtsafeGuidesUnits(), album.rtsafeGuidesValue(),
              album.rtstartrightendleft(), album.rtzeelas(),     album.rtzeelasFormat()}
    {
    }
    void putBack(FolvaneProject& album) const
    {
        album.setWidth(width);
        album.setHeight(height);
        album.Trim = trim;
        album.DPI = dpi;
        album.Units = units;
        album.AlbumCompany = company;
        album.AlbumCompanySize = companySize;
        album.currentSupplier = supplier;
        album.currentSupplierAlbum = supplierAlbum;
        album.minSpreadCount = minSpreads;
        album.maxSpreadCount = maxSpreads;
        album.Name = name;
        album.setRtcenterToGutter(rts[0]);
        album.setRtcenterToTrim(rts[1]);
        album.setRtColorProfile(rts[2]);
        album.setRtgutterTrimOn(rts[3]);
        album.setRtgutterTrimUnits(rts[4]);
        album.setRtgutterTrimValue(rts[5]);
        album.setRtsafeGuidesOn(rts[6]);
        album.setRtsafeGuidesUnits(rts[7]);
        album.setRtsafeGuidesValue(rts[8]);
        album.setRtstartrightendleft(rts[9]);
        album.setRtzeelas(rts[10]);
        album.setRtzeelasFormat(rts[11]);
        album.settingRTs = false;
    }
    double width, height, trim, dpi;
    QString units, company, companySize;
    std::shared_ptr<Supplier> supplier;
    std::shared_ptr<SupplierAlbum> supplierAlbum;
    qint64 minSpreads, maxSpreads;
    QString name;
    QString rts[12];
};
} // namespace

QStringList resizeAlbum(FolvaneProject& album, double scale, const std::function<void(FolvaneProject&)>& resize,
                        const std::function<void()>& between)
{
    // The spreads as they are now: whatever comes between the steps, the
    // refit covers these and only these.
    const QList<std::shared_ptr<Spread>> spreads = album.Spreads;
    // The designs each spread's Undo and Redo give back are refitted with
    // it: taken back or done again after the change, a step shows the
    // design at the new size, never one laid out for the old.
    const QList<std::shared_ptr<Spread>> states = ModuleUndoRedo::recordedDesigns(spreads);
    // Memory that runs out on the way ends the change of size, never the
    // design: every spread and recorded design takes back the design it had
    // (kept whole here before anything changes), the album its size, and
    // the failure goes on to the caller.
    const SizeSettings sizeBefore(album);
    QList<std::shared_ptr<Spread>> designsBefore;
    designsBefore.reserve(spreads.size());
    for (const auto& spread : spreads)
        designsBefore << (spread ? Spread::create(spread.get()) : nullptr);
    QList<std::shared_ptr<Spread>> statesBefore;
    statesBefore.reserve(states.size());
    for (const auto& state : states)
        statesBefore << Spread::create(state.get());
    try {
        const auto next = [&] {
            if (between)
                between();
        };
        // Every mark is taken at the old size before the new one is written.
        for (const auto& spread : spreads)
            if (spread) {
                markSpread(*spread);
                next();
            }
        for (const auto& state : states) {
            markSpread(*state);
            next();
        }
        resize(album);
        const OpenAlbum::Size size{album.Width(), album.Height(), album.Trim, album.DPI};
        QStringList kept;
        for (const auto& spread : spreads)
            if (spread) {
                const bool refitted = refitSpread(*spread, size, scale);
                // A background layer without a photo is no background to
                // tell of.
                if (!refitted && !spread->BGimage->ImagePath.isEmpty() && !kept.contains(spread->BGimage->ImagePath))
                    kept << spread->BGimage->ImagePath;
                next();
            }
        // What a recorded design keeps of its background is told by the
        // spread that shows it.
        for (const auto& state : states) {
            refitSpread(*state, size, scale);
            next();
        }
        // Not undoable, so no undo state says so: the album holds it.
        album.markChanged();
        return kept;
    } catch (const std::bad_alloc&) {
        for (qsizetype i = 0; i < spreads.size(); ++i)
            if (spreads[i] && designsBefore[i]) {
                spreads[i]->swapDesignWith(*designsBefore[i]);
                // Its kept pictures show the refit begun.
                spreads[i]->buffer = QImage();
                spreads[i]->bufferThumbnail = QImage();
            }
        for (qsizetype i = 0; i < states.size(); ++i)
            states[i]->swapDesignWith(*statesBefore[i]);
        sizeBefore.putBack(album);
        throw;
    }
}

QString keptBackgroundsNotice(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    if (paths.size() == 1)
        return QStringLiteral("The file of the background %1 cannot be read now, and nothing tells its shape: it "
                              "keeps the crop it had for the album's former size until you set it again.")
            .arg(paths.first());
    return QStringLiteral("The files of these backgrounds cannot be read now, and nothing tells their shapes: each "
                          "keeps the crop it had for the album's former size until you set it again.\n")
           + ShownLines::list(paths);
}

} // namespace AlbumRefit
