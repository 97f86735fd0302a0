#include "editor/drops/AddImages.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/GuiGiveWay.h"
#include "app/PhotoFault.h"
#include "editor/drops/DropsHost.h"
#include "editor/drops/GroupDrop.h"
#include "editor/drops/NewGroups.h"
#include "editor/groups/DropDesign.h"
#include "editor/groups/ShapeAtNewCount.h"
#include "editor/groups/UnseenPhotos.h"
#include "model/OpenAlbum.h"
#include "model/SpreadPlacement.h"
#include "model/Spread.h"

#include <QFileInfo>
#include <QSet>
#include <functional>

namespace AddImages {

namespace {

// A group that comes this close to a page or the spread is filled to the bleed.
constexpr double kFillTolerance = 50;
// A group this close to the whole spread is taken for a background image.
constexpr double kBackgroundTolerance = 2;

std::shared_ptr<Spread> spreadOf(DropsHost& host)
{
    std::shared_ptr<Spread> spread = host.currentSpread();
    if (!spread)
        throw NilObjectException(QStringLiteral("no spread to add images to"));
    return spread;
}

OpenAlbum::Size albumOf()
{
    const std::optional<OpenAlbum::Size> album = OpenAlbum::current();
    if (!album)
        throw NilObjectException(QStringLiteral("no open album"));
    return *album;
}

// The photos of the files: read, refused with their cause, or missing. A
// photo dropped beside the copy the orientation fix made of it is left out
// of `files`: its copy joins in its place, and the photo joins once, not
// as itself and as its copy.
DroppedPhotos::Loaded readPhotos(DropsHost& host, QStringList& files)
{
    QStringList existing;
    DroppedPhotos::Loaded gone;
    for (const QString& file : files) {
        if (!file.isEmpty() && QFileInfo(file).isFile())
            existing.append(file);
        else
            gone.refused.append(DroppedPhotos::Refusal{file, PhotoFaults::cause(PhotoFaults::ofUnopenedFile(file))});
    }
    DroppedPhotos::Loaded loaded = existing.isEmpty() ? DroppedPhotos::Loaded() : host.loadPhotos(existing);
    loaded.refused = gone.refused + loaded.refused;
    for (auto made = loaded.madeCopies.cbegin(); made != loaded.madeCopies.cend(); ++made)
        if (files.contains(made.value()))
            files.removeAll(made.key());
    return loaded;
}

// The files asked for that are not among those added, in drop order, each
// with the cause its reading gave (none: it was read, yet had no place).
QList<DroppedPhotos::Refusal> notAddedOf(const QStringList& files, const QStringList& added,
                                        const DroppedPhotos::Loaded& loaded)
{
    QHash<QString, QString> causes;
    for (const DroppedPhotos::Refusal& refusal : loaded.refused)
        causes.insert(refusal.path, refusal.cause);
    const QSet<QString> in(added.cbegin(), added.cend());
    QList<DroppedPhotos::Refusal> notAdded;
    for (const QString& file : files)
        if (!in.contains(file))
            notAdded.append({file, causes.value(file, QStringLiteral("it had no place in the group"))});
    return notAdded;
}

void putOnSpread(DropsHost& host, Spread& spread, const NewGroups::Made& made)
{
    spread.ZeelGroups.append(made.first);
    made.first->spreadIndex = spread.ZeelGroups.size() - 1;
    host.setCurrentZeelGroup(made.first->spreadIndex, false, true, made.designAspect);
    if (made.second && made.second->baseLayer && !made.second->baseLayer->sublayers.isEmpty()) {
        spread.ZeelGroups.append(made.second);
        made.second->spreadIndex = spread.ZeelGroups.size() - 1;
        made.second->selected = true;
    }
}

void fillToBleed(DropsHost& host)
{
    const ZeelGroupPtr current = host.currentZG();
    if (!current)
        return;
    if (current->isFullBleed(QStringLiteral("left"), kFillTolerance))
        host.fillPageBleed();
    else if (current->isFullBleed(QStringLiteral("spread"), kFillTolerance))
        host.fillSpreadBleed();
    else if (current->isFullBleed(QStringLiteral("right"), kFillTolerance))
        host.fillPageBleed();
}

// Between two steps of a drop the window answers when it is time; the drop
// goes on unless the program has begun to end or the spread went meanwhile.
// A quit answered there throws WorkStopped.
bool answered(DropsHost& host, const std::shared_ptr<Spread>& spread)
{
    GuiGiveWay::betweenSteps();
    return !Answers::programEnding() && host.currentSpread() == spread;
}

// Once the photos are read: the drop goes on unless the wait was abandoned,
// the spread went, or the program began to end meanwhile (a quit asked and
// answered while they were read: the album was asked about as it stood).
// Else nothing of the drop lands.
bool stillWanted(DropsHost& host, const std::shared_ptr<Spread>& spread, const DroppedPhotos::Loaded& loaded)
{
    return !loaded.abandoned && host.currentSpread() == spread && !Answers::programEnding();
}

// The steps that change the spread, the window answering as they go; false
// when a quit stopped them.
bool givingWay(DropsHost& host, const std::function<void()>& steps)
{
    return GuiGiveWay::run([&host] { host.answerMeanwhile(); }, steps);
}

// The end every drop that changed the spread shares. The dropped photos
// hold the pictures they were read at until the canvas has them decoded at
// the size their cells need. False when it stopped half-way (a quit).
bool finish(DropsHost& host, const std::shared_ptr<Spread>& spread)
{
    host.DrawPreview();
    if (!answered(host, spread))
        return false;
    fillToBleed(host);
    host.addUndoState(kUndoLabel);
    if (const ZeelGroupPtr current = host.currentZG())
        current->setDrawMaxVert(false);
    host.refreshStrip();
    host.refreshPictures();
    return answered(host, spread);
}

Outcome intoNewGroups(DropsHost& host, QStringList files, const QString& zone)
{
    const TemplatePtr style = host.defaultTemplate();
    if (!style)
        return {};
    const std::shared_ptr<Spread> spread = spreadOf(host);
    const OpenAlbum::Size album = albumOf();
    const DroppedPhotos::Loaded loaded = readPhotos(host, files);
    if (!stillWanted(host, spread, loaded))
        return Outcome{{}, true};
    Outcome outcome;
    outcome.stopped = !givingWay(host, [&] {
        const NewGroups::Made made = NewGroups::byDropZone(host, *spread, zone, *style, files, loaded.photos, album);
        outcome.notAdded = notAddedOf(files, made.first ? made.added : QStringList(), loaded);
        if (!made.first)
            return;
        putOnSpread(host, *spread, made);
        // The right page's group keeps the default layout of its count
        // where its photos are seen on the page (the first group took its
        // design as it became current).
        if (made.second && spread->ZeelGroups.contains(made.second))
            GroupEditing::evenInAreaWhereUnseen(*made.second, QSizeF(album.width / 2, album.height), album);
        outcome.abandoned = !answered(host, spread) || !finish(host, spread);
        if (!outcome.abandoned)
            outcome.unseen = UnseenPhotos::word({made.first, made.second}, album);
    });
    outcome.abandoned = outcome.abandoned || outcome.stopped;
    outcome.spreadTouched = outcome.abandoned;
    return outcome;
}

// What a drop on a group changes, once its photos are read.
Outcome intoGroupSteps(DropsHost& host, const std::shared_ptr<Spread>& spread, const QStringList& files,
                       const DroppedPhotos::Loaded& loaded, const ZeelGroupPtr& group, QPoint dropPoint,
                       const OpenAlbum::Size& album)
{
    if (group->isFullBleed(QStringLiteral("spread"), kBackgroundTolerance)) {
        group->persistbleedspread = true;
        host.showSpreadBackgroundTip();
    }
    // The photos join one by one, each laid out from where the spread's
    // placement left the one before; the window answers between them when
    // it is time (a thousand photos lay a growing group out a thousand
    // times).
    const auto betweenPhotos = [&] {
        SpreadPlacement::settle(*spread, album);
        return answered(host, spread) && spread->ZeelGroups.contains(group);
    };
    const GroupEditing::DesignFrame before = GroupEditing::frameOf(*group);
    const QStringList added = GroupDrop::apply(*group, files, loaded.photos, dropPoint, album.height, betweenPhotos);
    Outcome outcome{notAddedOf(files, added, loaded), false};
    if (!added.isEmpty() && (!answered(host, spread) || !spread->ZeelGroups.contains(group)))
        return Outcome{{}, true};
    // Photos that joined gave the group the default layout of its new
    // count: it stands where its photos are seen as the spread places the
    // group, else the group takes the even layout in the box it had. One
    // photo that took another's place changed no layout, but a photo of
    // another shape resizes the group, which may leave it off its page.
    if (!added.isEmpty()) {
        SpreadPlacement::settle(*spread, album);
        GroupEditing::evenWhereUnseen(*group, before, album);
    }

    host.setCurrentZeelGroup(spread->placeOf(group), false, true, -1.0);
    const bool refill = group->persistbleedspread;
    group->persistbleedspread = false;
    if (added.isEmpty()) {
        // Nothing was replaced or added: no refill and no undo state.
        host.DrawPreview();
        host.refreshStrip();
        return outcome;
    }
    if (!answered(host, spread))
        return Outcome{{}, true};
    if (refill)
        host.fillSpreadBleed();
    outcome.abandoned = !finish(host, spread);
    if (!outcome.abandoned)
        outcome.unseen = UnseenPhotos::word({group}, album);
    return outcome;
}

Outcome intoGroup(DropsHost& host, QStringList files, const ZeelGroupPtr& group, QPoint dropPoint)
{
    const std::shared_ptr<Spread> spread = spreadOf(host);
    const OpenAlbum::Size album = albumOf();
    const DroppedPhotos::Loaded loaded = readPhotos(host, files);
    if (!stillWanted(host, spread, loaded) || !spread->ZeelGroups.contains(group))
        return Outcome{{}, true};
    Outcome outcome;
    outcome.stopped = !givingWay(
        host, [&] { outcome = intoGroupSteps(host, spread, files, loaded, group, dropPoint, album); });
    outcome.abandoned = outcome.abandoned || outcome.stopped;
    outcome.spreadTouched = outcome.abandoned;
    return outcome;
}

} // namespace

Outcome addImageToSpread(DropsHost& host, const QStringList& files, const ZeelGroupPtr& group, QPoint dropPoint,
                         const QString& zone)
{
    if (files.isEmpty())
        return {};
    try {
        return group ? intoGroup(host, files, group, dropPoint) : intoNewGroups(host, files, zone);
    } catch (const NilObjectException&) {
        // A missing spread, album or picture ends the drop where it stands.
    }
    return {};
}

} // namespace AddImages
