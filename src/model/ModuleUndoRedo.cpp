#include "model/ModuleUndoRedo.h"

#include "app/AppContext.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/ImageFileSizes.h"
#include "app/MemoryShort.h"
#include "app/Answers.h"
#include "app/PhotoFault.h"
#include "model/PictureOps.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "model/SpreadItems.h"
#include "model/SpreadPhotos.h"
#include "model/UndoEditorLink.h"

#include "model/GroupHooks.h"

#include <QHash>
#include <QSet>
#include <new>

namespace ModuleUndoRedo {

void AddState(Spread* spread, const QString& label)
{
    if (!spread)
        return;
    spread->needsSynch = true;
    ++spread->synchEdits;
    if (label != kBeginningState && appContext().clearSavedFlag)
        appContext().clearSavedFlag();

    auto state = std::make_shared<UndoRedoState>();
    state->Description = label;
    UndoHistory& history = spread->History;
    if (!history.isEmpty() && spread->CurrentStateIndex < history.lastIndex())
        history.truncate(spread->CurrentStateIndex + 1);
    // Every stored value of the spread, its background's crop included: a
    // crop is held on its basis whatever picture the layer holds.
    state->spreadState = Spread::create(spread);
    history.append(state);
    spread->CurrentStateIndex = history.lastIndex();
}

void retakeNewestState(Spread* spread, const UndoRedoStatePtr& state)
{
    if (!spread || !state)
        return;
    const UndoHistory& history = spread->History;
    if (spread->CurrentStateIndex != history.lastIndex() || history.at(spread->CurrentStateIndex) != state)
        return;
    state->spreadState = Spread::create(spread);
}

namespace {

QString memoryShortText(const QString& command)
{
    return command
           + QStringLiteral(" could not be done: there was not enough memory to show the spread as it was then. "
                            "The spread is as it was. Try closing any running programs.");
}

// Moves the cursor to target once its state is restored; beeps when the
// state cannot be restored, leaving spread and cursor as they were. Memory
// that runs out on the way leaves them so too, and says what could not be
// done, once.
bool restore(Spread& spread, qsizetype target, const QString& command)
{
    const UndoRedoStatePtr state = spread.History.at(target);
    bool restored = false;
    try {
        restored = loadState(state, spread, WhenShort::PutBack);
    } catch (const OutOfBoundsException&) {
        restored = false;
    } catch (const std::bad_alloc&) {
        MessageSink::show(memoryShortText(command));
        return false;
    }
    if (!restored) {
        UndoEditorLink::beep();
        return false;
    }
    spread.CurrentStateIndex = target;
    spread.needsSynch = true;
    ++spread.synchEdits;
    // The design on screen is no longer the one a save may have written.
    if (appContext().clearSavedFlag)
        appContext().clearSavedFlag();
    return true;
}

bool inHistory(const Spread& spread, qint64 index)
{
    return index >= 0 && index <= spread.History.lastIndex();
}

} // namespace

void undo(Spread* spread)
{
    if (!UndoEditorLink::editor() || !spread) {
        UndoEditorLink::beep();
        return;
    }
    const qint64 target = spread->CurrentStateIndex - 1;
    if (!inHistory(*spread, target)) {
        UndoEditorLink::beep();
        return;
    }
    // The label of the state now shown: the one recorded before the undone
    // action.
    if (restore(*spread, target, QStringLiteral("Undo")))
        DebugLog::ZSSaveDebugLog(QStringLiteral("undo ") + spread->History.at(target)->Description);
}

void redo(Spread* spread)
{
    if (!spread) {
        UndoEditorLink::beep();
        return;
    }
    const qint64 target = spread->CurrentStateIndex + 1;
    if (!inHistory(*spread, target)) {
        UndoEditorLink::beep();
        return;
    }
    // The label of the action being redone.
    DebugLog::ZSSaveDebugLog(QStringLiteral("redo ") + spread->History.at(target)->Description);
    restore(*spread, target, QStringLiteral("Redo"));
}

namespace {

// ImageBrowser.getPicture: the strip's thumbnail of an image file, the drawn
// text box of a text item, the drawn colour box of a colour item.
QImage stripPictureFor(Layer& item)
{
    if (item.ImagePath.isEmpty())
        return QImage();
    if (item.ImagePath.contains(Layer::kTextLayerMarker))
        return item.txtpic ? item.txtpic->DrawTextPicture() : QImage();
    if (item.ImagePath.contains(Layer::kColorLayerMarker))
        return item.colorpic ? PictureOps::drawColorPicture(item.colorpic.get()) : QImage();
    return GroupHooks::stripPicture(item.ImagePath);
}

struct RememberedGroup {
    QString id;
    qsizetype lastItem = 0;
};

RememberedGroup rememberCurrentGroup(const std::shared_ptr<UndoEditor>& editor)
{
    RememberedGroup remembered;
    const ZeelGroupPtr current = editor && editor->currentGroup ? editor->currentGroup() : nullptr;
    if (!current)
        return remembered;
    remembered.id = current->UniqueId;
    if (current->baseLayer)
        remembered.lastItem = current->baseLayer->sublayers.size() - 1;
    return remembered;
}

// The pictures the live spread's photos show now, by file (any letter
// case): a restored item of the same file shows the same at once.
QHash<QString, QImage> picturesShown(const Spread& live)
{
    QHash<QString, QImage> shown;
    const auto note = [&shown](const LayerPtr& item) {
        if (!item || item->ImagePath.isEmpty() || item->mpRestore || !SpreadItems::isImageItem(*item))
            return;
        const QImage picture = item->origPicture();
        const QString key = item->ImagePath.toLower();
        // The one with the most pixels, when a file shows more than once.
        if (!picture.isNull() && picture.width() > shown.value(key).width())
            shown.insert(key, picture);
    };
    for (const ZeelGroupPtr& group : live.ZeelGroups)
        if (group && group->baseLayer)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                note(item);
    note(live.BGimage);
    return shown;
}

// The picture a restored item shows at once: its file's picture in the live
// spread, else what the strip has for it. A photo takes the strip's
// thumbnail only when `photosFromStrip`: the editor otherwise gives them
// what it has at hand within its budget (a thumbnail cut for each of
// thousands of photos is gigabytes).
QImage pictureAtHand(Layer& item, const QHash<QString, QImage>& shown, bool photosFromStrip)
{
    if (SpreadItems::isImageItem(item)) {
        const QImage held = shown.value(item.ImagePath.toLower());
        if (!held.isNull())
            return held;
        if (!photosFromStrip)
            return QImage();
    }
    return stripPictureFor(item);
}

// The snapshot's design as fresh objects, with the pictures the editor
// shows: those at hand first (the live spread's, the strip's), then, unless
// the editor decodes them later, "Medium" pictures from the files.
// Whether each file of the live spread's photos is missing now, by file (any
// letter case).
QHash<QString, PhotoFault> missingNow(const Spread& live)
{
    QHash<QString, PhotoFault> missing;
    for (const ZeelGroupPtr& group : live.ZeelGroups)
        if (group && group->baseLayer)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (item && SpreadItems::isImageItem(*item) && !item->ImagePath.isEmpty())
                    missing.insert(item->ImagePath.toLower(), item->photoFault());
    return missing;
}

// The photo of each file of the live spread that knows the file as the
// editor read it last, by file (any letter case).
QHash<QString, const Layer*> photosKnowingTheirFiles(const Spread& live)
{
    QHash<QString, const Layer*> photos;
    SpreadPhotos::forEach(live, [&photos](Layer& item) {
        if (!item.photoMissing() && item.fileFrame())
            photos.insert(item.ImagePath.toLower(), &item);
    });
    return photos;
}

// A restored photo takes its file as the live spread knows it now (saved
// over since the state was recorded, or put back): a state keeps the
// design, never an old reading of the files, which its group would judge
// its cells by. A file no photo of the live spread knows (its group deleted
// since, say) is read as it is now, once for all the photos of it (`read`
// keeps what was read); `judged` tells whether the restored group had
// judged its photos on the readings it holds. True when its group is to
// look at its cells again.
bool takeFileKnownNow(Layer& item, const QHash<QString, const Layer*>& live, QHash<QString, ImageFrame>& read,
                      bool judged)
{
    const QString key = item.ImagePath.toLower();
    if (const auto found = live.constFind(key); found != live.constEnd())
        return item.takeFileAsKnownBy(**found);
    if (item.photoMissing() || item.ImagePath.isEmpty() || !item.fileFrame())
        return false;
    auto now = read.constFind(key);
    if (now == read.constEnd()) {
        const FrameRead file = PictureSource::imageFileRead(item.ImagePath);
        now = read.insert(key, file.failure == FrameFailure::None ? file.frame : ImageFrame());
    }
    return item.takeFileAsReadNow(*now, judged);
}

SpreadPtr stageDesign(const Spread& snapshot, const Spread& live, bool readFiles)
{
    const QHash<QString, QImage> shown = picturesShown(live);
    QHash<QString, PhotoFault> missing = missingNow(live);
    const QHash<QString, const Layer*> knowing = photosKnowingTheirFiles(live);
    QHash<QString, ImageFrame> read;
    SpreadPtr staged = Spread::create();
    staged->copyValues(&snapshot);
    for (const ZeelGroupPtr& group : staged->ZeelGroups) {
        if (!group->baseLayer)
            continue;
        bool savedOver = false;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item)
                throw NilObjectException(QStringLiteral("A restored group item is missing"));
            // A photo gone or back since the state was recorded is so in the
            // restored design too; its crop is on the basis either way.
            if (const auto now = missing.constFind(item->ImagePath.toLower()); now != missing.constEnd()) {
                if (*now != PhotoFault::None && item->photoFault() != *now)
                    item->markPhotoMissing(*now);
                else if (*now == PhotoFault::None && item->photoMissing())
                    item->forgetPhotoMissing();
            } else if (item->photoMissing() && SpreadItems::isImageItem(*item) && !item->ImagePath.isEmpty()) {
                // No photo of the live spread tells (its group deleted
                // since): its file as it is now does. One gone since finds
                // out when it is loaded.
                const PhotoFault fault = PhotoFaults::ofFile(item->ImagePath);
                missing.insert(item->ImagePath.toLower(), fault);
                if (fault == PhotoFault::None)
                    item->forgetPhotoMissing();
            }
            if (SpreadItems::isImageItem(*item) && takeFileKnownNow(*item, knowing, read, group->cellsAsStoredJudged()))
                savedOver = true;
            const QImage picture = pictureAtHand(*item, shown, readFiles);
            if (picture.isNull())
                continue;
            item->setPwithoutshanking(picture);
            // The copy may carry its source's "cut is current" mark while it
            // holds no cut: unmarked, it would show and lay out its whole
            // photo instead of its crop, and the redraw would refit the crop
            // to the frames that gives.
            item->hasChanged = true;
        }
        if (savedOver)
            group->lookAtCellsAgain();
    }
    if (staged->BGimage && !staged->BGimage->ImagePath.isEmpty()) {
        takeFileKnownNow(*staged->BGimage, knowing, read, true);
        const QImage picture = shown.value(staged->BGimage->ImagePath.toLower());
        if (!picture.isNull()) {
            staged->BGimage->setPwithoutshanking(picture);
            staged->BGimage->hasChanged = true;
        }
    }
    if (readFiles)
        staged->prepareForDisplay(false);
    return staged;
}

} // namespace

namespace {

// The editor shows the spread's design: its current group (the one
// remembered, when the design still has it), the strip's marks, the
// geometry dialog, the pictures and the canvas.
void showDesign(UndoEditor& editor, Spread& spread, const RememberedGroup& remembered, bool decodeLater)
{
    if (editor.setCurrentGroup)
        editor.setCurrentGroup(nullptr);
    bool groupFound = false;
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        const qsizetype lastItem = group->baseLayer ? group->baseLayer->sublayers.size() - 1 : -1;
        if (!remembered.id.isEmpty() && group->UniqueId.compare(remembered.id, Qt::CaseInsensitive) == 0
            && lastItem == remembered.lastItem) {
            if (editor.setCurrentGroup)
                editor.setCurrentGroup(group);
            groupFound = true;
        }
    }
    if (!groupFound && editor.clearDesignsGrid)
        editor.clearDesignsGrid();
    if (editor.refreshSpreadSelector)
        editor.refreshSpreadSelector(spread);
    if (decodeLater)
        editor.decodePicturesLater(spread);
    if (editor.redrawCanvas)
        editor.redrawCanvas();
    if (editor.redrawImageStrip)
        editor.redrawImageStrip();
}

// The design put back after the one restored could not be shown: its
// current group as it was, drawn again. A drawing that finds no memory now
// tells so itself.
void showPutBack(UndoEditor& editor, Spread& spread, const ZeelGroupPtr& current)
{
    try {
        if (editor.setCurrentGroup)
            editor.setCurrentGroup(current);
        if (editor.refreshSpreadSelector)
            editor.refreshSpreadSelector(spread);
        // The decodes asked for the design that went follow the one shown.
        if (editor.decodePicturesLater)
            editor.decodePicturesLater(spread);
        if (editor.redrawCanvas)
            editor.redrawCanvas();
        if (editor.redrawImageStrip)
            editor.redrawImageStrip();
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

bool loadState(const UndoRedoStatePtr& state, Spread& spread, WhenShort whenShort)
{
    if (!state || !state->spreadState)
        return false;
    const std::shared_ptr<UndoEditor> editor = UndoEditorLink::editor();
    const RememberedGroup remembered = rememberCurrentGroup(editor);
    const ZeelGroupPtr currentBefore = editor && editor->currentGroup ? editor->currentGroup() : nullptr;

    const bool decodeLater = editor && editor->decodePicturesLater;
    // The restored photos' files are looked at by the staging and again by
    // the drawing that shows them: once each.
    const ImageFileSizes::OneLookAFile oneLook;
    SpreadPtr staged;
    try {
        staged = stageDesign(*state->spreadState, spread, !decodeLater);
    } catch (const NilObjectException&) {
        return false;
    }
    // Memory that ran out while staging has changed nothing; from here the
    // design shown before is kept in `staged` until the restored one is on
    // show.
    spread.swapDesignWith(*staged);
    if (!editor)
        return true;
    if (whenShort == WhenShort::KeepRestored) {
        // The design is restored whole; a drawing that finds no memory has
        // told so itself.
        try {
            showDesign(*editor, spread, remembered, decodeLater);
        } catch (const std::bad_alloc&) {
        }
        return true;
    }
    try {
        // A photo of the restored design that could not be drawn leaves it
        // not shown whole: it goes as one that could not be drawn at all.
        MemoryShort::Gathering notDrawn;
        const MemoryShort::Thrown thrown;
        showDesign(*editor, spread, remembered, decodeLater);
        if (notDrawn.any()) {
            notDrawn.drop();
            throw std::bad_alloc();
        }
    } catch (const std::bad_alloc&) {
        spread.swapDesignWith(*staged);
        staged.reset();
        showPutBack(*editor, spread, currentBefore);
        throw;
    }
    return true;
}

QStringList filesOnlyRecorded(const Spread& spread)
{
    // A file a photo of the design knows is taken from that photo, unread.
    const QHash<QString, const Layer*> knowing = photosKnowingTheirFiles(spread);
    QSet<QString> seen(knowing.keyBegin(), knowing.keyEnd());
    QStringList files;
    // The states the next Undo and the next Redo restore: a long history
    // is not walked at each look.
    for (const qint64 i : {spread.CurrentStateIndex - 1, spread.CurrentStateIndex + 1}) {
        const UndoRedoStatePtr state = spread.History.at(i);
        if (!state || !state->spreadState)
            continue;
        // As the staging reads them (takeFileKnownNow): photos that knew
        // their files' frames.
        SpreadPhotos::forEach(*state->spreadState, [&](Layer& item) {
            if (item.photoMissing() || item.ImagePath.isEmpty() || !item.fileFrame())
                return;
            const qsizetype before = seen.size();
            seen.insert(item.ImagePath.toLower());
            if (seen.size() > before)
                files << item.ImagePath;
        });
    }
    return files;
}

QList<std::shared_ptr<Spread>> recordedDesigns(const QList<std::shared_ptr<Spread>>& spreads)
{
    QList<std::shared_ptr<Spread>> designs;
    QSet<const Spread*> taken;
    for (const auto& spread : spreads) {
        if (!spread)
            continue;
        for (qsizetype i = 0; i < spread->History.size(); ++i)
            if (const UndoRedoStatePtr state = spread->History.at(i);
                state && state->spreadState && !taken.contains(state->spreadState.get())) {
                taken.insert(state->spreadState.get());
                designs << state->spreadState;
            }
    }
    return designs;
}

} // namespace ModuleUndoRedo
