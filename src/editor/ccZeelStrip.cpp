// The editor's handling of its image strip: scrolling, import feedback, the
// import button, the strip's context menu and its commands, and pointing
// images at other files.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "editor/commands/OrientationFix.h"
#include "editor/pictures/DecodingThreads.h"
#include "editor/pictures/PicturesAtHand.h"
#include "editor/strip/FolderContents.h"
#include "editor/strip/StripFiles.h"
#include "editor/strip/StripThumbnail.h"
#include "editor/strip/UsedImagesExport.h"
#include "editor/strip/UsedImagesExportRun.h"
#include "editor/strip/UsedImagesExportWindow.h"
#include "editor/strip/UsedImagesOwners.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "app/HandOff.h"
#include "app/LooksBeside.h"
#include "app/TaskMemory.h"
#include "app/TextHelpers.h"
#include "app/ThreadsAhead.h"
#include "imaging/pipeline/JpegLoader.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/SameAlbum.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "widgets/ProgressWheel.h"
#include "widgets/controls/DesktopOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QMenu>
#include <QSet>
#include <QApplication>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

const QString kFileMissing = QStringLiteral("FILE MISSING");

FolvaneProject* openAlbum()
{
    return appContext().currentProject ? appContext().currentProject() : nullptr;
}

QString preference(const char* key)
{
    Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(QString::fromLatin1(key)).toString().trimmed() : QString();
}

// Kept as the photographer changes the strip: the window does not wait for
// the disk to write it.
void storePreference(const char* key, const QString& value)
{
    if (Preferences* prefs = appContext().prefs) {
        prefs->setValue(QString::fromLatin1(key), value);
        prefs->saveBeside();
    }
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A file chosen to relink a strip's photo to, and what a look at it beside
// the window found.
struct RelinkLook {
    QString oldPath;
    QString path;
    bool folder = false;
    bool file = false;
    bool orientationReachable = true;
};

// Whether the design uses the cell's image; with no album open nothing is.
// True when a selected cell, scanning from the last, meets the test.
template <class Test>
bool anySelected(const QList<WQCellRef>& cells, Test test)
{
    for (qsizetype i = cells.size() - 1; i >= 0; --i)
        if (cells.at(i)->selected && test(cells.at(i)))
            return true;
    return false;
}

} // namespace

void ccZeel::connectImageStrip()
{
    ImageBrowser* strip = ImageBrowser1();
    ZSScrollBar* bar = ZSScrollBar1();
    connect(bar, &ZSScrollBar::ValueChanged, this, [this, bar](qint64 value) { ZSScrollBar1_ValueChanged(bar, value); });
    connect(strip, &ImageBrowser::DoubleClick, this, &ccZeel::ActionReviewFiles);
    connect(strip, &ImageBrowser::ScrollMaxChange, this,
            [this, strip](qint64 maximum) { ImageBrowser1_ScrollMaxChange(strip, maximum); });
    connect(strip, &ImageBrowser::ImageAdded, this,
            [this, strip](const QString& path, bool flag) { ImageBrowser1_ImageAdded(strip, path, flag); });
    connect(strip, &ImageBrowser::MouseEnter, this, [this, strip] { ImageBrowser1_MouseEnter(strip); });
    connect(strip, &ImageBrowser::ImageWithoutOrientation, this, [this](const QString& path) {
        if (!noOrientation.contains(path))
            noOrientation.append(path);
    });
    // An import into the strip ends with the offer to fix the images whose
    // orientation could not be read; a drop on the canvas makes that offer
    // itself once its images are placed.
    connect(strip, &ImageBrowser::ImageAddedProgressDone, this, [this, strip] {
        if (inMouseDrop || strip->importing() || noOrientation.isEmpty())
            return;
        QTimer::singleShot(0, this, [this] {
            // Not over a quit that decides: offered should it be refused.
            Answers::unlessAQuitDecides([editor = QPointer<ccZeel>(this)] {
                if (editor && !editor->inMouseDrop)
                    editor->ActionFixOrientation();
            });
        });
    });
    strip->mouseWheel = [this, strip](int x, int y, int dx, int dy) { return ImageBrowser1_MouseWheel(strip, x, y, dx, dy); };
    strip->mouseWheelNotches = [this, strip](int notches) { return ImageBrowser1_MouseWheelNotches(strip, notches); };
    strip->constructContextualMenu = [this, strip](QMenu& base, int x, int y) {
        return ImageBrowser1_ConstructContextualMenu(strip, base, x, y);
    };
    strip->contextualMenuAction = [this, strip](const QString& caption) {
        return ImageBrowser1_ContextualMenuAction(strip, caption);
    };
    ZSButtonIcon* drop = ZSButtonIconDrop();
    connect(drop, &ZSButtonIcon::Action, this, [this, drop] { ZSButtonIconDrop_Action(drop); });
    PanelTimer* refresh = TimerDelayRefresh();
    connect(refresh, &PanelTimer::Action, this, [this, refresh] { TimerDelayRefresh_Action(refresh); });
}

// --- scrolling ---

void ccZeel::ZSScrollBar1_ValueChanged(ZSScrollBar* bar, qint64)
{
    ImageBrowser* strip = ImageBrowser1();
    strip->setScrollValue(bar->Value());
    strip->drawBuffer();
    strip->repaint();
}

void ccZeel::ImageBrowser1_ScrollMaxChange(ImageBrowser* strip, qint64 maximum)
{
    ZSScrollBar* bar = ZSScrollBar1();
    if (maximum < bar->Value())
        bar->setValue(maximum);
    bar->setMaximum(maximum);
    bar->PageStep = strip->cellWidth;
}

bool ccZeel::ImageBrowser1_MouseWheel(ImageBrowser* strip, int, int, int, int deltaY)
{
    const double w = strip->width();
    const double k = static_cast<double>(strip->cells.size());
    const double c = static_cast<double>(strip->cellWidth);
    double speed = 1.0;
    if (!strip->buffer().isNull() && w > 0)
        speed = std::max(1.0, (c * k - w) / w) + std::max(1.0, strip->buffer().width() / w);
    speed = std::min(speed, 30.0);
    if (deltaY == 0)
        return false;
    ZSScrollBar* bar = ZSScrollBar1();
    bar->setValue(static_cast<qint64>(std::trunc(static_cast<double>(bar->Value()) + deltaY * speed)));
    return true;
}

bool ccZeel::ImageBrowser1_MouseWheelNotches(ImageBrowser* strip, int notches)
{
    // As a desktop list scrolls: the system's lines a notch (three unless
    // the user chose otherwise), a line being one row of thumbnails, but
    // never more rows than the strip shows whole, so that a low strip skips
    // no row unseen; every step ends with a row's top at the strip's top.
    if (notches == 0)
        return false;
    const qint64 row = std::max<qint64>(1, strip->cellWidth);
    const qint64 shown = std::max<qint64>(1, strip->height() / row);
    const qint64 rows = qint64(notches) * std::min<qint64>(std::max(1, QApplication::wheelScrollLines()), shown);
    ZSScrollBar* bar = ZSScrollBar1();
    const qint64 value = bar->Value();
    // From a position between rows the first row of the step is the one
    // partly shown.
    const qint64 first = rows > 0 ? value / row : (value + row - 1) / row;
    bar->setValue((first + rows) * row);
    return true;
}

// --- import feedback ---

void ccZeel::ImageBrowser1_ImageAdded(ImageBrowser*, const QString& path, bool addToAlbum)
{
    if (FolvaneProject* album = openAlbum(); album && addToAlbum)
        album->Images.append(path);
    ZSButtonIconDrop()->setVisible(false);
}

void ccZeel::ImageBrowser1_MouseEnter(ImageBrowser* strip)
{
    strip->setFocus(Qt::MouseFocusReason);
}

void ccZeel::ZSButtonIconDrop_Action(ZSButtonIcon*)
{
    if (parentWindow)
        emit importImagesRequested();
}

void ccZeel::loadFolvaneProjectImages(FolvaneProject* album)
{
    ImageBrowser* strip = ImageBrowser1();
    // Images of an album shown before must not arrive in this one.
    strip->cancelImports();
    noOrientation.clear();
    // A long album's cells and their thumbnails are freed on a worker: the
    // album that goes (Close Project, the next album) does not hold the
    // window for them.
    HandOff::start(*QThreadPool::globalInstance(), [gone = std::exchange(strip->cells, {})]() mutable { gone.clear(); });
    strip->lastSelectedIndex = -1;
    strip->hideUsedImages = same(preference("hideUsedImages"), QStringLiteral("true"));
    strip->updateHideUsedImages = true;
    {
        // Back to the start without the scroll's own drawing and painting of
        // the cells that go: the strip is drawn once, below, and painted
        // with the window.
        const QSignalBlocker quiet(ZSScrollBar1());
        ZSScrollBar1()->setValue(0);
    }
    strip->setScrollValue(ZSScrollBar1()->Value());
    if (album)
        strip->AddImages(album->Images, false);
    strip->drawBuffer();
    strip->update();
}

// --- pointing images at other files ---

void ccZeel::replaceImageAlbumAndImageBrowser(const QString& oldPathGiven, const QString& newPath)
{
    // Callers may pass a layer's own path, which the walk below rewrites:
    // the old path is held apart from it.
    const QString oldPath = oldPathGiven;
    const QFileInfo file(newPath);
    if (!file.isFile())
        return;
    relinkToFile(oldPath, file.absoluteFilePath());
}

void ccZeel::relinkToFile(const QString& oldPath, const QString& path)
{
    QList<std::weak_ptr<Layer>> items;
    FolvaneProject* const album = openAlbum();
    if (album) {
        QList<std::shared_ptr<Spread>> spreads = album->Spreads;
        if (currentSpread && !spreads.contains(currentSpread))
            spreads.append(currentSpread);
        // Every use of the old file, in the designs shown and in those their
        // Undo and Redo give back: a step taken back after the relink keeps
        // it. Only the designs shown wait for the new file's picture.
        const auto relinkIn = [&](const Spread& spread, bool shown) {
            for (const ZeelGroupPtr& group : spread.ZeelGroups) {
                if (!group || !group->baseLayer)
                    continue;
                for (const LayerPtr& layer : group->baseLayer->sublayers) {
                    if (!layer || !same(layer->ImagePath, oldPath))
                        continue;
                    layer->ImagePath = path;
                    layer->forgetRecordedFrame();
                    // A missing photo is one no longer: with its crop as read
                    // it waits for its picture as any photo not yet decoded,
                    // and a print meanwhile reads the new file.
                    layer->forgetPhotoMissing();
                    layer->takeOrientationAsGiven();
                    if (shown)
                        items.append(layer);
                }
            }
        };
        for (const std::shared_ptr<Spread>& spread : spreads)
            if (spread)
                relinkIn(*spread, true);
        for (const std::shared_ptr<Spread>& recorded : ModuleUndoRedo::recordedDesigns(spreads))
            relinkIn(*recorded, false);
        // The album lists each file once: a file it lists already takes
        // the old file's place rather than stand in the list twice.
        const auto isListed = [&album](const QString& file) {
            return std::any_of(album->Images.cbegin(), album->Images.cend(),
                               [&file](const QString& entry) { return same(entry, file); });
        };
        if (!same(path, oldPath) && isListed(path)) {
            album->Images.removeIf([&oldPath](const QString& entry) { return same(entry, oldPath); });
        } else {
            const auto listed = std::find_if(album->Images.begin(), album->Images.end(),
                                             [&oldPath](const QString& entry) { return same(entry, oldPath); });
            if (listed != album->Images.end())
                *listed = path;
            else
                album->Images.append(path);
        }
        // No undo state records a relink: the autosave is told of it here.
        if (path != oldPath)
            album->markChanged();
    }

    // The strip's cell is the one the first of a chain of relinks came from:
    // a file still decoding has not taken its cell yet.
    PendingRelink pending = m_pendingRelinks.take(oldPath.toCaseFolded());
    if (pending.stripPaths.isEmpty())
        pending.stripPaths << oldPath;
    pending.items << items;
    const QString pathKey = path.toCaseFolded();
    // Another cell relinked to the same file and still decoding: one decode
    // serves both.
    const PendingRelink sameFile = m_pendingRelinks.take(pathKey);
    for (const QString& stripPath : sameFile.stripPaths)
        if (!pending.stripPaths.contains(stripPath))
            pending.stripPaths << stripPath;
    pending.items << sameFile.items;
    pending.number = ++m_relinkCount;
    const quint64 number = pending.number;
    m_pendingRelinks.insert(pathKey, pending);

    // One decode gives the strip's thumbnail and the images' picture: the
    // same "Medium" load in sRGB.
    startFileDecode();
    DecodingThreads::run<StripThumbnail>(
        this, [path] { return loadStripThumbnail(path, QStringLiteral("Medium")); },
        [this, begun = SameAlbum(album), pathKey, number](StripThumbnail thumb) {
            fileDecodeEnded();
            // Relinked again meanwhile: the newer relink's decode brings the
            // cells and the images their picture.
            const auto found = m_pendingRelinks.constFind(pathKey);
            if (found == m_pendingRelinks.constEnd() || found->number != number)
                return;
            const PendingRelink arrived = *found;
            m_pendingRelinks.erase(found);
            // Another album opened meanwhile: its strip has no such cell.
            if (!begun.is(openAlbum()))
                return;
            for (const QString& stripPath : arrived.stripPaths)
                relinkedPictureArrived(stripPath, arrived.items, thumb);
        },
        [path] { return stripThumbnailWithoutMemory(path); });
    // Until then the photos relinked on the spread shown stand in what is at
    // hand (the strip's thumbnail, or a neutral cell of the new file's
    // shape), as any photo not yet decoded: the drawing decodes nothing.
    if (currentSpread)
        PicturesAtHand::give(*currentSpread);
    DrawPreview(true, -1);
}

void ccZeel::startFileDecode()
{
    if (!m_fileWheel) {
        m_fileWheel = new ProgressWheel(ImageBrowser1());
        m_fileWheel->setObjectName(QStringLiteral("ProgressWheel1"));
        m_fileWheel->resize(24, 24);
    }
    ImageBrowser* strip = ImageBrowser1();
    m_fileWheel->move(strip->width() - m_fileWheel->width() - 4, 4);
    m_fileWheel->show();
    m_fileWheel->raise();
    ++m_fileDecodes;
}

void ccZeel::fileDecodeEnded()
{
    if (--m_fileDecodes > 0)
        return;
    m_fileDecodes = 0;
    m_fileWheel->hide();
}

void ccZeel::relinkedPictureArrived(const QString& oldPath, const QList<std::weak_ptr<Layer>>& items,
                                    const StripThumbnail& thumb)
{
    ImageBrowser1()->replaceImage(oldPath, thumb, false);
    // Images pointed at yet another file meanwhile keep theirs.
    for (const std::weak_ptr<Layer>& item : items) {
        const LayerPtr layer = item.lock();
        if (!layer || !same(layer->ImagePath, thumb.path) || !thumb.ok())
            continue;
        if (thumb.warning == kFileMissing) {
            layer->markPhotoMissing(thumb.fault);
            continue;
        }
        // Marked missing again meanwhile (the file was away for a moment):
        // back from missing, the crop read is put on the photo again.
        layer->forgetPhotoMissing();
        // The file the photographer pointed it at is taken as it is, turned
        // by its orientation or, unreadable, as it stands.
        layer->takeOrientationAsGiven();
        layer->setPwithoutshanking(thumb.picture);
        layer->hasChanged = true;
        layer->warning = thumb.warning;
    }
    DrawPreview(true, -1);
}

// --- context menu ---

bool ccZeel::ImageBrowser1_ConstructContextualMenu(ImageBrowser* strip, QMenu& base, int, int)
{
    if (parentWindow && parentWindow->zeelATronEntireProcessList())
        return true;
    const QList<WQCellRef>& cells = strip->cells;
    if (anySelected(cells, [](const WQCellRef& cell) { return !same(cell->warning, kFileMissing); })) {
        base.addAction(QStringLiteral("Open in Editor"));
        base.addAction(QStringLiteral("Preview Image"));
    }
    if (anySelected(cells, [](const WQCellRef& cell) { return same(cell->warning, kFileMissing); }))
        base.addAction(QStringLiteral("Relink Image"));
    // The design's images taken once, not for each selected cell.
    const FolvaneProject* album = openAlbum();
    const QSet<QString> used = album ? album->imagesInDesign() : QSet<QString>();
    if (anySelected(cells, [&used](const WQCellRef& cell) { return !used.contains(cell->filePath); }))
        base.addAction(QStringLiteral("Delete Image(s)"));
    base.addAction(QStringLiteral("Deselect All"));

    QMenu* sort = base.addMenu(QStringLiteral("Sort Images"));
    for (const char* caption :
         {"Sort by Filename (asc)", "Sort by Filename (desc)", "Sort by date (asc)", "Sort by date (desc)"})
        sort->addAction(QString::fromLatin1(caption));

    QMenu* sizes = base.addMenu(QStringLiteral("Thumbnails"));
    const QString chosen = preference("thumbnailSize");
    for (const char* caption : {"Small", "Medium", "Large"}) {
        QAction* item = sizes->addAction(QString::fromLatin1(caption));
        if (same(item->text(), chosen)) {
            item->setCheckable(true);
            item->setChecked(true);
        }
    }
    base.addAction(QStringLiteral("Export Used Images"));
    base.addAction(strip->hideUsedImages ? QStringLiteral("Show All Images") : QStringLiteral("Hide Used Images"));
    return false;
}

// --- commands ---

bool ccZeel::ImageBrowser1_ContextualMenuAction(ImageBrowser* strip, const QString& caption)
{
    const auto is = [&caption](const char* text) { return same(caption, QString::fromLatin1(text)); };
    QList<WQCellRef>& cells = strip->cells;

    for (const auto& [size, width] : {std::pair{"Small", 120}, std::pair{"Medium", 180}, std::pair{"Large", 240}}) {
        if (!is(size))
            continue;
        strip->cellWidth = width;
        ZSScrollBar1()->setValue(0);
        storePreference("thumbnailSize", QString::fromLatin1(size));
        return false;
    }

    if (is("Delete Image(s)")) {
        // One pass over the cells and one over the album's list, whatever
        // the number selected (Ctrl+A on a strip of thousands).
        FolvaneProject* album = openAlbum();
        const QSet<QString> used = album ? album->imagesInDesign() : QSet<QString>();
        QSet<QString> deleted; // case folded
        QList<WQCellRef> kept;
        kept.reserve(cells.size());
        for (const WQCellRef& cell : std::as_const(cells)) {
            if (cell->selected && !used.contains(cell->filePath))
                deleted.insert(cell->filePath.toLower());
            else
                kept << cell;
        }
        if (!deleted.isEmpty()) {
            // The cells that go, each with its thumbnails, are freed on a
            // worker, as an album's are when it goes.
            HandOff::start(*QThreadPool::globalInstance(),
                           [gone = std::exchange(cells, std::move(kept))]() mutable { gone.clear(); });
            // A path the album does not list is only taken off the strip.
            if (album) {
                const qsizetype before = album->Images.size();
                album->Images.removeIf([&deleted](const QString& p) { return deleted.contains(p.toLower()); });
                if (album->Images.size() != before)
                    album->markChanged();
            }
            if (cells.isEmpty())
                ZSButtonIconDrop()->setVisible(true);
        }
        strip->lastSelectedIndex = -1;
        strip->updateHideUsedImages = true;
        strip->drawBuffer();
        strip->update();
        return false;
    }

    if (is("Deselect All")) {
        for (qsizetype i = cells.size() - 1; i >= 0; --i)
            cells.at(i)->selected = false;
        strip->drawBuffer();
        strip->update();
        return false;
    }

    if (is("Open in Editor")) {
        ActionOpenInEditor();
        return false;
    }
    if (is("Preview Image")) {
        ActionReviewFiles();
        return false;
    }

    if (is("Relink Image")) {
        QList<RelinkLook> chosenFiles;
        for (qsizetype i = cells.size() - 1; i >= 0; --i) {
            if (i >= cells.size() || !cells.at(i)->selected)
                continue;
            const QString oldPath = cells.at(i)->filePath;
            const QString name = Globals::parseFilenameFromPath(oldPath);
            const QString folder = oldPath.left(std::max<qsizetype>(0, oldPath.size() - (name.size() + 1)));
            Question question;
            question.kind = Question::Kind::OpenFile;
            question.text = QStringLiteral("locate ") + name;
            question.explanation = name;
            question.initialPath = QDir(folder).absoluteFilePath(name);
            question.filter = QStringLiteral("JPEG (*.jpg *.jpeg *.jpe *.jfif)");
            const Answer answer = Answers::ask(question);
            if (!answer.accepted || answer.path.isEmpty())
                continue;
            chosenFiles.append({oldPath, QFileInfo(answer.path).absoluteFilePath()});
        }
        // The files chosen are looked at beside the window (whether each is
        // a file, and whether its orientation can be read): one may lie on a
        // disk that does not answer. They are relinked once that look
        // answers, in the album it began on. A zeel pressed meanwhile waits
        // for it as for the looks at the photos: it prints the photos as
        // relinked.
        using Looks = QList<RelinkLook>;
        ++m_photoLooksWaiting;
        TaskMemory::startHandingBack<Looks>(
            LooksBeside::apart(), this,
            [chosenFiles]() -> std::optional<Looks> {
                Looks looked = chosenFiles;
                for (RelinkLook& look : looked) {
                    const QFileInfo file(look.path);
                    look.folder = file.isDir();
                    look.file = !look.folder && file.isFile();
                    look.orientationReachable = look.folder || OrientationFix::orientationReachable(look.path);
                }
                return looked;
            },
            // Without the memory to look, nothing is relinked: the
            // photographer chooses again.
            []() -> std::optional<Looks> { return Looks(); },
            [this, begun = SameAlbum(openAlbum())](const Looks& looked) {
                --m_photoLooksWaiting;
                if (begun.is(openAlbum())) {
                    for (const RelinkLook& look : looked) {
                        if (look.folder)
                            continue;
                        if (look.file)
                            relinkToFile(look.oldPath, look.path);
                        if (!look.orientationReachable && !noOrientation.contains(look.path))
                            noOrientation.append(look.path);
                    }
                    DrawPreview(true, -1);
                    ActionFixOrientation();
                }
                runAfterPhotoLooks();
            });
        return false;
    }

    const std::pair<const char*, std::pair<bool, bool>> sorts[] = {
        {"Sort by Filename (asc)", {false, true}},
        {"Sort by Filename (desc)", {false, false}},
        {"Sort by date (asc)", {true, true}},
        {"Sort by date (desc)", {true, false}},
    };
    for (const auto& [text, order] : sorts) {
        if (!is(text))
            continue;
        strip->updateHideUsedImages = true;
        if (order.first)
            strip->sortDate(order.second);
        else
            strip->sortFileName(order.second);
        strip->update();
        return false;
    }

    if (is("Export Used Images")) {
        ActionExportUsed();
        return false;
    }

    if (is("Hide Used Images") || is("Show All Images")) {
        const bool hide = is("Hide Used Images");
        storePreference("hideUsedImages", hide ? QStringLiteral("true") : QStringLiteral("false"));
        strip->ClearSelection();
        strip->hideUsedImages = hide;
        if (hide)
            strip->updateHideUsedImages = true;
        strip->drawBuffer();
        strip->update();
        return false;
    }
    return false;
}

void ccZeel::ActionReviewFiles()
{
    const QList<WQCellRef>& cells = ImageBrowser1()->cells;
    qint64 start = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (cells.at(i)->selected) {
            start = i;
            break;
        }
    }
    emit reviewFilesRequested(start);
}

namespace {

// The look at the copies whose album file is not proven this one, one at a
// time, off the window's thread (it reads album files).
QThreadPool& usedImagesLookUpThread()
{
    static QPointer<QThreadPool> pool;
    return ThreadsAhead::oneThreadOfTheApplication(pool);
}

} // namespace

void ccZeel::ActionExportUsed()
{
    if (exportingUsedImages()) {
        QApplication::beep();
        return;
    }
    const std::optional<UsedImagesExport::Plan> plan = UsedImagesExport::prepare(openAlbum(), appContext().prefs);
    if (!plan)
        return;
    // Copies recorded for this album's file that Folvane cannot prove are
    // asked about before anything is copied; the window stays live while
    // the files they name are looked at.
    const int round = ++m_usedImagesLookUpRound;
    const SameAlbum album(openAlbum());
    const auto found = std::make_shared<QList<UsedImagesOwners::Unproven>>();
    const auto back = std::make_shared<HandOff::HandBack>(this, [this, round, album, found, plan = *plan] {
        if (round != m_usedImagesLookUpRound)
            return; // stopped meanwhile
        m_usedImagesLookingUp = false;
        FolvaneProject* open = album.in(openAlbum());
        if (!open)
            return;
        bool answered = false;
        for (const UsedImagesOwners::Unproven& unproven : std::as_const(*found)) {
            if (unproven.whose == ProjectFileIdentity::Whose::ThisFile) {
                UsedImagesOwners::takeAgain(*open, unproven);
                answered = true;
                continue;
            }
            Question q = UsedImagesOwners::question(plan, unproven);
            q.album = open;
            const Answer a = Answers::ask(q);
            if (a.withdrawn || a.button < 0 || a.button > 1 || !album.in(openAlbum()))
                return;
            UsedImagesOwners::answer(*open, unproven, a.button == 0);
            answered = true;
        }
        // An answer may have given the album the identity the copies were
        // exported for: the plan is made again.
        const std::optional<UsedImagesExport::Plan> now =
            answered ? UsedImagesExport::prepare(open, appContext().prefs) : std::optional(plan);
        if (now)
            startUsedImagesExport(*now);
    });
    m_usedImagesLookingUp = true;
    HandOff::start(usedImagesLookUpThread(), [found, back, plan = *plan] {
        try {
            *found = UsedImagesOwners::lookUp(plan);
        } catch (const std::bad_alloc&) {
            found->clear();
        }
        back->send();
    });
}

void ccZeel::startUsedImagesExport(const UsedImagesExport::Plan& plan)
{
    auto* run = new UsedImagesExportRun(plan, this);
    auto* progress = new UsedImagesExportWindow(window());
    progress->setAttribute(Qt::WA_DeleteOnClose);
    m_usedImagesExport = run;
    m_usedImagesWindow = progress;
    connect(progress, &UsedImagesExportWindow::cancelRequested, run, &UsedImagesExportRun::cancel);
    connect(run, &UsedImagesExportRun::progressed, progress, &UsedImagesExportWindow::showProgress);
    connect(run, &UsedImagesExportRun::finished, this, [this, run](const UsedImagesExport::Outcome& outcome) {
        const UsedImagesExport::Plan done = run->plan();
        endUsedImagesExport();
        // The folder opens first, untold and beside the window, so that the
        // one message can say when nothing opened it; a run that put nothing
        // there opens none.
        const QString report = UsedImagesExport::reportText(done, outcome);
        if (outcome.cancelled || outcome.done <= 0) {
            Answers::notice(report);
            return;
        }
        const QUrl folder = QUrl::fromLocalFile(done.folder);
        DesktopOpen::tryOpenBeside(folder, this, [report, folder](DesktopOpen::Opening opening) {
            Answers::notice(opening == DesktopOpen::Opening::Opened
                                ? report
                                : report + QStringLiteral("\n\n") + DesktopOpen::notOpenedText(folder, opening));
        });
    });
    progress->showProgress(0, plan.distinctCount());
    progress->show();
    run->start();
}

UsedImagesExportWindow* ccZeel::usedImagesExportWindow() const
{
    return m_usedImagesWindow.data();
}

bool ccZeel::exportingUsedImages() const
{
    return m_usedImagesLookingUp || (m_usedImagesExport && m_usedImagesExport->running());
}

void ccZeel::stopExportingUsedImages()
{
    // A look under way tells nothing more.
    ++m_usedImagesLookUpRound;
    m_usedImagesLookingUp = false;
    if (m_usedImagesExport)
        m_usedImagesExport->stop();
    endUsedImagesExport();
}

void ccZeel::endUsedImagesExport()
{
    if (m_usedImagesWindow)
        m_usedImagesWindow->finish();
    m_usedImagesWindow = nullptr;
    if (m_usedImagesExport)
        m_usedImagesExport->deleteLater();
    m_usedImagesExport = nullptr;
}

int ccZeel::DeleteFolderContents(const QString& folder, bool goOnAfterFailure)
{
    return FolderContents::deleteFiles(folder, goOnAfterFailure);
}
