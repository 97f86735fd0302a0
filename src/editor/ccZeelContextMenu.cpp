// The canvas context menu: built afresh for what lies under the pointer (a
// text box, the images and colour boxes of every group there, the spread)
// and carried out by its captions alone, so each caption comes from the
// one shared list of command captions. The image toolbar's "more" button
// shows the same menu.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "editor/commands/CommandCaptions.h"
#include "editor/preview/GroupHitTests.h"

#include "app/Exceptions.h"
#include "model/Spread.h"
#include "model/TextPicture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <cmath>
#include <functional>

using namespace CommandCaptions;

namespace {

// The first item of the menu with this caption, letter case ignored.
QAction* findItem(QMenu& menu, const QString& caption)
{
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->text().compare(caption, Qt::CaseInsensitive) == 0)
            return action;
    return nullptr;
}

void setItemEnabled(QMenu& menu, const QString& caption, bool enabled)
{
    if (QAction* action = findItem(menu, caption))
        action->setEnabled(enabled);
}

QAction* addItem(QMenu& menu, const QString& caption, bool enabled = true)
{
    if (caption == kMenuSeparator)
        return menu.addSeparator();
    QAction* action = menu.addAction(caption);
    action->setEnabled(enabled);
    return action;
}

// A submenu of the given items, appended once its items are in.
QMenu* addSubmenu(QMenu& menu, const QString& caption, const QStringList& items)
{
    auto* sub = new QMenu(caption, &menu);
    for (const QString& item : items)
        addItem(*sub, item);
    menu.addMenu(sub);
    return sub;
}

void addLayeringSubmenu(QMenu& menu)
{
    addSubmenu(menu, kMenuAdjustLayering, {kMenuBringToFront, kMenuBringForward, kMenuMoveToBack, kMenuMoveBackward});
}

bool clipboardHoldsText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

qint64 imageCount(const ZeelGroup& group)
{
    return group.baseLayer ? group.baseLayer->sublayers.size() : 0;
}

// The arrangement submenus that follow each group's item entries.
void addGroupArrangement(QMenu& menu, const ZeelGroup& group)
{
    const bool several = imageCount(group) > 1;
    addItem(menu, kMenuSeparator);
    addSubmenu(menu, kMenuCenter, {kMenuCenterLeft, kMenuCenterRight, kMenuCenterSpread});
    addSubmenu(menu, kMenuRedimension, {kMenuMaxToPage, kMenuMaxToSpread});
    QMenu* bleed = addSubmenu(menu, kMenuFullBleed, {kMenuFullBleedPage, kMenuFullBleedSpread, kMenuAutoCropFullBleed});
    if (several) {
        // A group of several images cannot be stretched edge to edge whole;
        // only the auto crop fits it to the bleed.
        setItemEnabled(*bleed, kMenuFullBleedPage, false);
        setItemEnabled(*bleed, kMenuFullBleedSpread, false);
    }
    addSubmenu(menu, kMenuArrange,
               {kMenuMoveToLeftEdge, kMenuMoveToRightEdge, kMenuMoveToTopEdge, kMenuMoveToBottomEdge});
    addLayeringSubmenu(menu);
    addItem(menu, kMenuMirror, several);
}

} // namespace

bool ccZeel::doTheRightClickMenu(QMenu* base, qint64 x, qint64 y)
{
    if (parentWindow && parentWindow->zeelATronEntireProcessList())
        return false;
    if (!currentSpread || !base)
        return false;
    currentRightClickLayer.reset();
    currentRightClickLayerIndex = -1;
    currentRightClickTextIndex = -1;
    // A failure part-way leaves the entries made so far as the menu.
    try {
        buildRightClickMenu(*base, x, y);
    } catch (const NilObjectException&) {
    } catch (const OutOfBoundsException&) {
    }
    return false;
}

void ccZeel::buildRightClickMenu(QMenu& menu, qint64 x, qint64 y)
{
    Spread& spread = *currentSpread;
    addItem(menu, kCopy, false);
    addItem(menu, kCut, false);
    addItem(menu, kPaste, !clipBoardZeelGroups.isEmpty());
    addItem(menu, kMenuSeparator);

    // Text boxes first, the last one (drawn on top) first, whatever lies
    // over them.
    qsizetype textHit = -1;
    for (qsizetype j = spread.txt.size() - 1; j >= 0 && textHit < 0; --j) {
        const TextPicturePtr& text = spread.txt.at(j);
        if (text && text->withinMyBounds(x, y, spread.spreadRTScale))
            textHit = j;
    }
    if (textHit >= 0) {
        const qsizetype j = textHit;
        closeTextBoxDialog();
        addLayeringSubmenu(menu);
        addItem(menu, kMenuSeparator);
        addItem(menu, kMenuTextProperties);
        addItem(menu, kMenuChangeBackground);
        addItem(menu, kMenuPreview);
        currentRightClickTextIndex = j;
        for (qsizetype k = spread.txt.size() - 1; k >= 0; --k) {
            if (!spread.txt.at(k))
                continue;
            spread.txt.at(k)->selected = k == j;
            spread.txt.at(k)->shouldDrawTextBound = k == j;
        }
        for (const ZeelGroupPtr& group : spread.ZeelGroups) {
            if (!group)
                continue;
            group->hover = false;
            group->selected = false;
        }
        DrawPreview(false, -1);
        return;
    }
    for (qsizetype k = spread.txt.size() - 1; k >= 0; --k) {
        if (!spread.txt.at(k))
            continue;
        spread.txt.at(k)->selected = false;
        spread.txt.at(k)->shouldDrawTextBound = false;
    }

    // Every group under the pointer, from the back of the stacking order.
    // Each is made current and drawn so, which may lay the spread out: the
    // walk goes over the groups as they were when the menu was asked for,
    // each taken only while the spread still holds it, as it holds it then.
    const QList<ZeelGroupPtr> groups = spread.ZeelGroups;
    for (const ZeelGroupPtr& walked : groups) {
        if (!walked)
            throw NilObjectException(QStringLiteral("a missing group in the spread"));
        const qsizetype i = spread.placeOf(walked);
        if (i < 0)
            continue;
        const ZeelGroupPtr group = spread.ZeelGroups.at(i);
        if (!EditorPreview::withinMyBoundsSimple(*group, x, y))
            continue;
        if (group->selected)
            setCurrentZeelGroup(i, false, false, -1.0);
        else
            setCurrentZeelGroup(i, true, true, -1.0);
        setItemEnabled(menu, kCopy, true);
        setItemEnabled(menu, kCut, true);
        DrawPreview(true, -1);

        addSubmenu(menu, kMenuCrop, {kMenuCropCustom, kMenuUncropImage, kMenuUncropGroup, kMenuMakeSquares});
        addItem(menu, kMenuRemoveFromGroup, imageCount(*group) > 1);
        addItem(menu, kMenuDeleteFromSpread);
        addItem(menu, kMenuCopyDimension);
        addItem(menu, kMenuPasteDimension);
        if (!copiedZG || !clipboardHoldsText())
            setItemEnabled(menu, kMenuPasteDimension, false);

        // The image under the pointer, by its frame within the group.
        const qint64 count = imageCount(*group);
        for (qint64 k = 0; k < count; ++k) {
            const LayerPtr& item = group->baseLayer->sublayers.at(k);
            if (!item)
                throw NilObjectException(QStringLiteral("a missing image in the group"));
            const double dx = std::trunc(double(x) - group->runTimeLeft());
            const double dy = std::trunc(double(y) - group->runTimeTop());
            if (item->withinMyBoundsSimple(dx, dy)) {
                currentRightClickLayer = item;
                currentRightClickLayerIndex = k;
                break;
            }
        }
        addItem(menu, kMenuSeparator);
        addItem(menu, kMenuOpenInEditor);
        // A photo that gives no picture may still have a header that reads.
        if (currentRightClickLayer
            && (currentRightClickLayer->photoMissing()
                || (currentRightClickLayer->imagefileheight() == 0 && currentRightClickLayer->imagefilewidth() == 0)))
            addItem(menu, kMenuRelinkImage);
        if (!currentRightClickLayer)
            setItemEnabled(menu, kMenuCrop, false);
        if (currentRightClickLayer && currentRightClickLayer->isColorLayer())
            addItem(menu, kMenuColorBoxProperties);
        addGroupArrangement(menu, *group);
    }

    addItem(menu, kMenuAddColorBox);
    addItem(menu, kMenuSeparator);
    addItem(menu, kMenuChangeBackground);
    addItem(menu, kMenuPreview);
    addItem(menu, kMenuSlideshow);
    addItem(menu, kMenuProperties);
}

namespace {

// Where the image the menu was built over now stands in the current group;
// -1 when it is not there. Over groups that cover one another the image
// found may be a lower group's while the upper one is current, and while
// the menu was up the group may have changed: a command on the image acts
// on that image or on none, never on another at its old place.
qint64 rightClickedImageAt(const ccZeel& editor)
{
    if (editor.currentRightClickLayerIndex < 0 || !editor.currentRightClickLayer || !editor.currentZG
        || !editor.currentZG->baseLayer)
        return -1;
    return editor.currentZG->baseLayer->sublayers.indexOf(editor.currentRightClickLayer);
}

// The image the menu was built over, in the current group; null when it is
// not there.
LayerPtr rightClickedImageOfCurrentGroup(const ccZeel& editor)
{
    return rightClickedImageAt(editor) < 0 ? nullptr : editor.currentRightClickLayer;
}

void openRightClickedImageInEditor(ccZeel& editor)
{
    if (!editor.currentRightClickLayer)
        return;
    const QString path = editor.currentRightClickLayer->ImagePath;
    editor.openInEditorFile = path;
    // Only a real file path reaches the external editor: a colour box's or
    // a text's pseudo path names no file.
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isAbsolute() || !file.dir().exists())
        return;
    editor.ActionOpenInEditor(file.absoluteFilePath());
}

struct MenuCommand {
    const QString& caption;
    std::function<void(ccZeel&)> run;
};

// In the order they are compared; the first caption that matches runs.
const std::vector<MenuCommand>& menuCommands()
{
    static const std::vector<MenuCommand> commands = {
        {kCopy, [](ccZeel& e) { e.ActionCopyZeelGroups(); }},
        {kCut, [](ccZeel& e) { e.ActionCutZeelGroups(); }},
        {kPaste, [](ccZeel& e) { e.ActionPasteZeelGroups(); }},
        {kMenuCropCustom,
         [](ccZeel& e) {
             if (e.currentRightClickLayer)
                 e.ActionCropCC(e.currentRightClickLayer);
         }},
        {kMenuUncropImage,
         [](ccZeel& e) {
             if (const qint64 at = rightClickedImageAt(e); at >= 0)
                 e.UnCrop(at);
         }},
        {kMenuColorBoxProperties,
         [](ccZeel& e) {
             if (e.currentRightClickLayer)
                 e.ActionColorBoxProperties(e.currentRightClickLayer);
         }},
        {kMenuTextProperties, [](ccZeel& e) { e.ActionTextProperties(e.currentRightClickTextIndex); }},
        {kMenuUncropGroup, [](ccZeel& e) { e.UnCrop(-1); }},
        {kMenuRemoveFromGroup,
         [](ccZeel& e) {
             const qint64 at = rightClickedImageAt(e);
             if (at < 0)
                 return;
             e.removeLayerFromZGandAddZG(e.currentZG, at);
             e.DrawPreview(true, -1);
         }},
        {kMenuDeleteFromSpread,
         [](ccZeel& e) {
             const qint64 at = rightClickedImageAt(e);
             if (at < 0)
                 return;
             e.deleteLayerFromZG(e.currentZG, at);
             e.DrawPreview(true, -1);
         }},
        {kMenuAutoCropFullBleed, [](ccZeel& e) { e.cropaliciousNew(false, false, false); }},
        {kMenuOpenInEditor, [](ccZeel& e) { openRightClickedImageInEditor(e); }},
        {kMenuRelinkImage,
         [](ccZeel& e) {
             if (const LayerPtr image = rightClickedImageOfCurrentGroup(e))
                 e.ActionLinkToOriginal(image);
         }},
        {kMenuMirror, [](ccZeel& e) { e.mirrorZG(); }},
        {kMenuCenterLeft, [](ccZeel& e) { e.ActionCenterLeft(); }},
        {kMenuCenterRight, [](ccZeel& e) { e.ActionCenterRight(); }},
        {kMenuCenterSpread, [](ccZeel& e) { e.ActionCenter(); }},
        {kMenuMaxToPage, [](ccZeel& e) { e.ActionMaxPage(nullptr); }},
        {kMenuMaxToSpread, [](ccZeel& e) { e.ActionMaxSpread(nullptr); }},
        {kMenuFullBleedPage, [](ccZeel& e) { e.ActionFillPageBleed(false); }},
        {kMenuFullBleedSpread, [](ccZeel& e) { e.ActionFillSpreadBleed(false); }},
        {kMenuMoveToLeftEdge, [](ccZeel& e) { e.ActionAlignLeft(); }},
        {kMenuMoveToRightEdge, [](ccZeel& e) { e.ActionAlignRight(); }},
        {kMenuMoveToTopEdge, [](ccZeel& e) { e.ActionAlignTop(); }},
        {kMenuMoveToBottomEdge, [](ccZeel& e) { e.ActionAlignBottom(); }},
        {kMenuChangeBackground, [](ccZeel& e) { e.ActionChangeBackground(); }},
        {kMenuAddColorBox, [](ccZeel& e) { e.ActionAddColorBox(); }},
        {kMenuCopyDimension, [](ccZeel& e) { e.ActionCopyDimension(); }},
        {kMenuPasteDimension, [](ccZeel& e) { e.ActionPasteDimension(); }},
        {kMenuProperties, [](ccZeel& e) { e.ActionZGProperties(); }},
        {kMenuMakeSquares, [](ccZeel& e) { e.squarify(); }},
        {kMenuBringToFront, [](ccZeel& e) { e.ActionLayerFront(); }},
        {kMenuBringForward, [](ccZeel& e) { e.ActionLayerforward(); }},
        {kMenuMoveToBack, [](ccZeel& e) { e.ActionLayerBack(); }},
        {kMenuMoveBackward, [](ccZeel& e) { e.ActionLayerBackward(); }},
        {kMenuPreview, [](ccZeel& e) { e.ActionPreview(); }},
        {kMenuSlideshow, [](ccZeel& e) { emit e.slideshowRequested(); }},
    };
    return commands;
}

} // namespace

bool ccZeel::doTheRightClickMenuAction(QAction* item)
{
    if (!item)
        return false;
    const QString caption = item->text();
    try {
        for (const MenuCommand& command : menuCommands()) {
            if (caption.compare(command.caption, Qt::CaseInsensitive) == 0) {
                command.run(*this);
                break;
            }
        }
    } catch (const NilObjectException&) {
        // What the command changed before it failed stays.
    }
    return false;
}
