#include "editor/drops/CanvasDrop.h"

#include "app/Exceptions.h"
#include "app/WorkStop.h"
#include "editor/drops/AddImages.h"
#include "editor/drops/DesignBefore.h"
#include "editor/drops/DropsHost.h"
#include "editor/drops/DroppedPhotos.h"
#include "editor/drops/GroupHits.h"
#include "model/Spread.h"

#include <QFileInfo>
#include <new>
#include <optional>

namespace CanvasDrop {

namespace {

void swapDrop(DropsHost& host, Spread& spread, DragLayer& pick, QPoint point)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !GroupHits::insideBox(*group, point))
            continue;
        pick.destZG = group;
        if (!group->baseLayer)
            continue;
        const LayerList& items = group->baseLayer->sublayers;
        bool hit = false;
        for (qsizetype i = 0; i < items.size() && !hit; ++i) {
            if (items[i] && GroupHits::onItem(*group, *items[i], point)) {
                pick.destLayerIndex = i;
                hit = true;
            }
        }
        if (hit)
            break;
    }
    host.processCurrentDragLayer();
    host.setInMouseDrop(false);
    host.clearDragginLayer();
    host.startFuzzyLoadOnce();
}

// The dropped JPEG files in drag order; a folder gives its JPEG files.
QStringList jpegFilesOf(DropsHost& host, const QStringList& dropped)
{
    QStringList files;
    for (const QString& item : dropped) {
        try {
            const QFileInfo info(item);
            if (info.isDir())
                files.append(DragMarks::jpegFilesIn(item));
            else if (DragMarks::isJpegFile(item))
                files.append(item);
            else
                host.notice(QStringLiteral("You can only design with JPEGs... so ") + info.fileName()
                            + QStringLiteral(" was not imported"));
        } catch (const IOException&) {
            host.notice(QStringLiteral("Folvane had issues with some files during import"));
        } catch (const std::bad_alloc&) {
            host.notice(QStringLiteral(
                "It looks like your machine has run out of memory.  Try closing any running programs"));
        } catch (const NilObjectException&) {
        }
    }
    return files;
}

// The marks a drag left on the groups go once its drop is handled: none
// stays on a cell after the drop, whatever came meanwhile.
bool clearHoverMarks(Spread& spread)
{
    bool cleared = false;
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (group && group->dragHoverAddImage) {
            group->dragHoverAddImage = false;
            cleared = true;
        }
    }
    return cleared;
}

// A file drop that puts nothing on the spread: the drag's marks and zone go
// from the canvas all the same.
void endWithoutChange(DropsHost& host, Spread& spread)
{
    const bool zone = !spread.dropZone.isEmpty();
    spread.dropZone.clear();
    if (clearHoverMarks(spread) || zone)
        host.DrawPreview();
    host.setInMouseDrop(false);
}

ZeelGroupPtr targetGroup(DropsHost& host, const Spread& spread, QPoint point)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (group && host.withinMyBounds(*group, point.x(), point.y()) && !GroupHits::isTextGroup(*group))
            return group;
    }
    return nullptr;
}

// What a quit that stopped the drop keeps to tell, should it be refused.
QString stoppedText(qsizetype photos)
{
    return photos == 1 ? QStringLiteral("The quit stopped the drop: its photo was not added.")
                       : QStringLiteral("The quit stopped the drop: none of its %1 photos were added.").arg(photos);
}

// A drop that ended before it was whole leaves nothing of itself: the
// spread's design and undo history go back to what they were, and the
// drag's marks go.
void putBack(DropsHost& host, Spread& spread, const DesignBefore& before)
{
    before.putBack(spread);
    clearHoverMarks(spread);
    spread.dropZone.clear();
    host.setInMouseDrop(false);
}

// The photos put on the spread, and what ends the drop: the strip, the
// canvas, the designs and the photos not added named.
void addAndEnd(DropsHost& host, const std::shared_ptr<Spread>& spread, const QStringList& files,
               const ZeelGroupPtr& target, QPoint point, const QString& zone, const DesignBefore& before,
               const QList<DroppedPhotos::StripNote>& stripSaid)
{
    AddImages::Outcome outcome;
    try {
        outcome = AddImages::addImageToSpread(host, files, target, point, zone);
    } catch (const WorkStopped&) {
        // Stopped inside an outer work that gives way: it ends that work.
        putBack(host, *spread, before);
        throw;
    }
    if (outcome.abandoned) {
        // The program quits, a quit stopped the drop, or the spread went,
        // while the photos were read or put on the spread: none of them
        // stays, and nothing more is done. A quit that stopped it keeps
        // what it stopped to tell, should it be refused.
        if (outcome.spreadTouched)
            putBack(host, *spread, before);
        else
            host.setInMouseDrop(false);
        if (outcome.stopped) {
            host.DrawPreview();
            host.refreshStrip();
            host.notice(stoppedText(files.size()));
        }
        return;
    }

    host.clearStripSelection();
    clearHoverMarks(*spread);
    spread->dropZone.clear();
    host.refreshSpreadSelector();
    if (target) {
        host.DrawPreview();
        if (!host.answerMeanwhile()) {
            host.setInMouseDrop(false);
            return;
        }
        try {
            host.getPossibleZeellayouts();
        } catch (const NilObjectException&) {
        }
    }
    // Every photo asked for is on the spread or named here, with what the
    // strip's import said of the others, and photos it holds too small to
    // be seen: one message for the drop.
    QString told = DroppedPhotos::withStripNotes(DroppedPhotos::notAddedText(outcome.notAdded, files.size()),
                                                 outcome.notAdded, stripSaid);
    if (!outcome.unseen.isEmpty())
        told = told.isEmpty() ? outcome.unseen : told + QStringLiteral("\n\n") + outcome.unseen;
    if (!told.isEmpty())
        host.notice(told);
    host.setInMouseDrop(false);
    host.ActionFixOrientation();
}

// Memory ran out on the GUI thread during the drop: the drop ends there with
// the album as it was before it, and every photo it brought is named as not
// added. The window goes on.
void outOfMemory(DropsHost& host, Spread& spread, const std::optional<DesignBefore>& before,
                 const QStringList& files)
{
    if (before)
        before->putBack(spread);
    clearHoverMarks(spread);
    spread.dropZone.clear();
    host.setInMouseDrop(false);
    try {
        host.DrawPreview();
        host.refreshStrip();
    } catch (const std::bad_alloc&) {
    } catch (const NilObjectException&) {
    }
    try {
        QList<DroppedPhotos::Refusal> notAdded;
        notAdded.reserve(files.size());
        for (const QString& file : files)
            notAdded.append({file, DroppedPhotos::noMemoryCause()});
        host.notice(DroppedPhotos::notAddedText(notAdded, files.size()));
    } catch (const std::bad_alloc&) {
        // Too little even for the list: the count, in one line.
        host.notice(QStringLiteral("None of the %1 photos dropped were added: there was not enough memory. "
                                   "It looks like your machine has run out of memory.  Try closing any running "
                                   "programs")
                        .arg(files.size()));
    }
}

void fileDrop(DropsHost& host, const std::shared_ptr<Spread>& spread, const DragPayload& drag, QPoint point,
              const QString& zone)
{
    if (host.importDialogOpen()) {
        host.beep();
        endWithoutChange(host, *spread);
        return;
    }
    // Nothing else is done to the album until the drop is whole.
    const std::unique_ptr<QObject> held = host.holdInput();
    const QStringList files = jpegFilesOf(host, drag.files);
    if (files.isEmpty()) {
        endWithoutChange(host, *spread);
        return;
    }
    host.noOrientation().clear();
    // What the strip's import says of the photos is told with the drop's
    // own message: a bad drop gives one box.
    QList<DroppedPhotos::StripNote> stripSaid;
    if (!drag.fromStrip) {
        // The import may redraw; the zone of the drop must survive it.
        const QString zone = spread->dropZone;
        stripSaid = host.importIntoStrip(files);
        spread->dropZone = zone;
    }
    if (files.size() > kMostFilesOnSpread && !drag.fromStrip) {
        // The drag's marks go before the notice is on show: nothing marked
        // stays on the canvas behind it.
        endWithoutChange(host, *spread);
        host.notice(DroppedPhotos::withStripNotes(
            QStringLiteral("The images have been added to the project below, not to the spread. At 40 images we "
                           "figure that's fair enough ;-)"),
            {}, stripSaid));
        return;
    }
    if (files.size() > kMostFilesOnSpread) {
        // The drop never splits the photos itself: the buttons say what
        // each answer does.
        const QString all = QString::number(files.size());
        const int chosen = host.askButtons(
            QStringLiteral("Splitting the images into multiple groups will give you more/better design options: "
                           "drop them a few at a time to do so. Add all %1 where you dropped them?")
                .arg(all),
            {QStringLiteral("Add All %1").arg(all), QStringLiteral("Cancel")});
        if (chosen != 0) {
            endWithoutChange(host, *spread);
            return;
        }
    }
    const ZeelGroupPtr target = targetGroup(host, *spread, point);
    std::optional<DesignBefore> before;
    try {
        before.emplace(*spread);
        addAndEnd(host, spread, files, target, point, zone, *before, stripSaid);
    } catch (const std::bad_alloc&) {
        outOfMemory(host, *spread, before, files);
    }
}

} // namespace

void drop(DropsHost& host, const DragPayload& drag, QPoint point, const QString& zone)
{
    const std::shared_ptr<Spread> spread = host.currentSpread();
    // A drop that arrives while another is still being handled (its boxes or
    // its loading keep the event loop running) is ignored as well.
    if (!drag.present || !spread || host.gettingLayouts() || host.outputRunning() || host.inMouseDrop())
        return;
    host.setInMouseDrop(true);
    try {
        if (DragLayer* pick = host.currentDragLayer(); pick && DragMarks::isPickUpText(drag.text))
            swapDrop(host, *spread, *pick, point);
        else
            fileDrop(host, spread, drag, point, zone);
    } catch (...) {
        // A failure passes on, but must not leave every later drop refused.
        host.setInMouseDrop(false);
        throw;
    }
}

} // namespace CanvasDrop
