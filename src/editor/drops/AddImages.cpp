#include "editor/drops/AddImages.h"

#include "app/Exceptions.h"
#include "editor/drops/DropsHost.h"
#include "editor/drops/GroupDrop.h"
#include "editor/drops/NewGroups.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"

#include <QFileInfo>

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

QHash<QString, QImage> loadExisting(DropsHost& host, const QStringList& files)
{
    QStringList existing;
    for (const QString& file : files) {
        if (!file.isEmpty() && QFileInfo(file).isFile())
            existing.append(file);
    }
    return existing.isEmpty() ? QHash<QString, QImage>() : host.loadPictures(existing);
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

// The end every drop that changed the spread shares. The dropped photos
// hold their "Medium" pictures until the canvas has them decoded at the size
// their cells need.
void finish(DropsHost& host)
{
    host.DrawPreview();
    fillToBleed(host);
    host.addUndoState(kUndoLabel);
    if (const ZeelGroupPtr current = host.currentZG())
        current->setDrawMaxVert(false);
    host.refreshStrip();
    host.refreshPictures();
}

void intoNewGroups(DropsHost& host, const QStringList& files)
{
    const TemplatePtr style = host.defaultTemplate();
    if (!style)
        return;
    const std::shared_ptr<Spread> spread = spreadOf(host);
    const OpenAlbum::Size album = albumOf();
    const QHash<QString, QImage> pictures = loadExisting(host, files);
    const NewGroups::Made made = NewGroups::byDropZone(host, *spread, *style, files, pictures, album);
    if (!made.first)
        return;
    putOnSpread(host, *spread, made);
    finish(host);
}

void intoGroup(DropsHost& host, const QStringList& files, const ZeelGroupPtr& group, QPoint dropPoint)
{
    const std::shared_ptr<Spread> spread = spreadOf(host);
    const OpenAlbum::Size album = albumOf();
    if (group->isFullBleed(QStringLiteral("spread"), kBackgroundTolerance)) {
        group->persistbleedspread = true;
        host.showSpreadBackgroundTip();
    }
    const QHash<QString, QImage> pictures = loadExisting(host, files);
    const bool changed = GroupDrop::apply(*group, files, pictures, dropPoint, album.height);

    host.setCurrentZeelGroup(spread->placeOf(group), false, true, -1.0);
    const bool refill = group->persistbleedspread;
    group->persistbleedspread = false;
    if (!changed) {
        // Nothing was replaced or added: no refill and no undo state.
        host.DrawPreview();
        host.refreshStrip();
        return;
    }
    if (refill)
        host.fillSpreadBleed();
    finish(host);
}

} // namespace

void addImageToSpread(DropsHost& host, const QStringList& files, const ZeelGroupPtr& group, QPoint dropPoint)
{
    if (files.isEmpty())
        return;
    try {
        if (group)
            intoGroup(host, files, group, dropPoint);
        else
            intoNewGroups(host, files);
    } catch (const NilObjectException&) {
        // A missing spread, album or picture ends the drop where it stands.
    }
}

} // namespace AddImages
