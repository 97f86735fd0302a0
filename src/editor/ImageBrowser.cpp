#include "editor/ImageBrowser.h"

#include "app/SmoothScaling.h"
#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/GuiGiveWay.h"
#include "app/Exceptions.h"
#include "app/ShownLines.h"
#include "editor/drops/DropLater.h"
#include "editor/strip/StripCellPainter.h"
#include "editor/strip/StripFiles.h"
#include "editor/strip/StripImport.h"
#include "editor/strip/StripOrder.h"
#include "imaging/pipeline/JpegLoader.h"
#include "model/AlphaReads.h"
#include "model/FolvaneProject.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
const QColor kBackground(0xF2, 0xF2, 0xF2);
constexpr int kRedrawDelayMs = 40;

// The path folded code point by code point, as compare() ignoring case
// folds it: two paths that compare equal so give the same key.
QString foldedFully(const QString& path)
{
    QList<uint> points = path.toUcs4();
    for (uint& point : points)
        point = QChar::toCaseFolded(char32_t(point));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

// The same key, found quickly for a path of ASCII alone.
QString foldedPath(const QString& path)
{
    // A path of ASCII alone folds as its capitals lowered, in place of a copy
    // of its code points each way: the strip looks up each of thousands of
    // photos an undo gives back.
    QString folded = path;
    QChar* lowered = nullptr;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        if (unit >= 0x80)
            return foldedFully(path);
        if (unit >= u'A' && unit <= u'Z') {
            if (!lowered)
                lowered = folded.data();
            lowered[i] = QChar(char16_t(unit + (u'a' - u'A')));
        }
    }
    return folded;
}
} // namespace

ImageBrowser::ImageBrowser(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    StripImport::Receiver receiver;
    receiver.thumbnail = [this](const StripThumbnail& thumb, const QString& name, qint64, qint64) {
        takeThumbnail(thumb, name);
    };
    receiver.progress = [this](qint64 n, qint64 m) { emit ImageAddedProgress(n, m); };
    receiver.finished = [this] { importFinished(); };
    m_import = new StripImport(std::move(receiver), this);
}

ImageBrowser::~ImageBrowser()
{
    // The decodes under way finish before the cells go.
    delete m_import;
    m_import = nullptr;
}

// --- import ---

void ImageBrowser::AddImages(const QStringList& files, bool addToAlbum, const QStringList& names)
{
    QSet<QString> held;
    // A photo the strip holds already whose orientation cannot be read is
    // offered its fix again by each import that brings it, as a new one is.
    QHash<QString, QString> unreadableHeld;
    for (const WQCellRef& cell : cells) {
        held.insert(cell->filePath.toLower());
        if (addToAlbum && cell->orientationUnreadable)
            unreadableHeld.insert(cell->filePath.toLower(), cell->filePath);
    }
    for (const QString& path : m_import->pendingPaths())
        held.insert(path.toLower());
    QStringList fresh;
    QStringList freshNames;
    for (qsizetype i = 0; i < files.size(); ++i) {
        GuiGiveWay::now(); // an album of a hundred thousand photos opening
        if (files.at(i).isEmpty())
            continue;
        const QString path = QFileInfo(files.at(i)).absoluteFilePath();
        if (held.contains(path.toLower())) {
            if (const QString unreadable = unreadableHeld.take(path.toLower()); !unreadable.isEmpty())
                emit ImageWithoutOrientation(unreadable);
            continue;
        }
        held.insert(path.toLower());
        fresh << path;
        freshNames << (i < names.size() ? names.at(i) : QString());
    }
    m_importOrders.append({addToAlbum, 0});
    m_import->start(fresh, freshNames);
}

bool ImageBrowser::importing() const
{
    return m_import->busy();
}

void ImageBrowser::cancelImports()
{
    const bool running = m_import->busy();
    m_import->cancel();
    // Only the import under way still ends.
    if (running && !m_importOrders.isEmpty())
        m_importOrders = {m_importOrders.first()};
    else
        m_importOrders.clear();
}

void ImageBrowser::waitForImports()
{
    m_import->waitForDone();
}

ImageBrowser::ImportsLeft ImageBrowser::stopImports()
{
    ImportsLeft left;
    const QList<StripImport::Pending> pending = m_import->pending();
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (pending.at(i).paths.isEmpty())
            continue;
        const bool addToAlbum = i < m_importOrders.size() && m_importOrders.at(i).addToAlbum;
        left.imports.append({pending.at(i).paths, pending.at(i).names, addToAlbum});
    }
    cancelImports();
    waitForImports();
    return left;
}

void ImageBrowser::resumeImports(const ImportsLeft& left)
{
    for (const ImportsLeft::Files& files : left.imports)
        AddImages(files.paths, files.addToAlbum, files.names);
}

int ImageBrowser::importThreads() const
{
    return m_import->threadCount();
}

WQCellRef ImageBrowser::makeCell(const StripThumbnail& thumb, const QString& name) const
{
    WQCellRef cell = WQCell::create();
    cell->filePath = thumb.path;
    cell->fileName = name.isEmpty() ? QFileInfo(thumb.path).fileName() : name;
    cell->setThumbnail(thumb.picture);
    if (thumb.wholeAlpha)
        AlphaReads::tell(thumb.picture, true);
    cell->warning = thumb.warning;
    cell->dateCreated = thumb.captured;
    cell->orientationUnreadable = thumb.orientationUnreadable;
    return cell;
}

void ImageBrowser::takeThumbnail(const StripThumbnail& thumb, const QString& name)
{
    const auto said = [this, &thumb](const QStringList& texts) {
        for (const QString& text : texts)
            m_importProblems.append({thumb.path, text});
    };
    if (!thumb.ok()) {
        said(thumb.problems);
        return;
    }
    const bool addToAlbum = !m_importOrders.isEmpty() && m_importOrders.first().addToAlbum;
    // A file that is there but gives no picture stands in the strip by its
    // placeholder only when the album already names it: an import does not
    // take it in, and says so at its end. (A missing file's placeholder
    // waits to be relinked.)
    // A file refused by its size comes as a placeholder too; what the loader
    // said of it is its cause.
    const bool givesNoPicture = thumb.warning == QLatin1String("FILE MISSING") && QFileInfo::exists(thumb.path);
    if (givesNoPicture)
        said(thumb.problems);
    if (addToAlbum && givesNoPicture) {
        if (thumb.problems.isEmpty())
            said({ModuleImage::unreadableText(thumb.path)});
        return;
    }
    // Taken in, grey where its data ends: named once, here.
    if (addToAlbum && thumb.damaged)
        said({ModuleImage::damagedText(thumb.path)});
    const WQCellRef cell = makeCell(thumb, name);
    cells.append(cell);
    // Only the new cell's mark is worked out now, against the design as it
    // was when the import's first cell came (asked of the whole design for
    // each cell, a long album's import would take the square of its
    // length); the end of the import has every mark looked at again.
    FolvaneProject* album = appContext().currentProject ? appContext().currentProject() : nullptr;
    if (album && !m_usedDuringImport)
        m_usedDuringImport = album->imagesInDesign();
    const bool used = album && m_usedDuringImport->contains(cell->filePath);
    if (used)
        m_usedMarks.insert(cell.get());
    else if (hideUsedImages)
        m_unusedCells << cell;
    // Only a photo the photographer brings in is offered a fixed copy: one
    // of the album's own (its list shown again on opening, after a new
    // album size) is in the design as its file stands, and a copy would
    // stand otherwise.
    if (thumb.orientationUnreadable && addToAlbum)
        emit ImageWithoutOrientation(thumb.path);
    emit ImageAdded(thumb.path, addToAlbum);
    // A cell that comes in below the strip's view, or hidden as used,
    // changes only how far the strip scrolls: the cells drawn are drawn
    // again only for a cell that shows among them. (Drawn again for every
    // cell, a long album's import redrew the same screenful of thumbnails
    // every few hundredths of a second.)
    const bool shown = hideUsedImages ? !used : true;
    const bool inView = shown && (hideUsedImages || cellRect(cells.size() - 1).top() < height());
    scheduleRedraw(inView ? Redraw::Cells : Redraw::ScrollRange);
}

void ImageBrowser::importFinished()
{
    if (!m_importOrders.isEmpty())
        m_importOrders.removeFirst();
    emit ImageAddedProgressDone();
    m_usedDuringImport.reset();
    updateHideUsedImages = true;
    drawBuffer();
    update();
    if (!m_importProblems.isEmpty() && m_importOrders.isEmpty()) {
        const QList<ImportProblem> problems = std::exchange(m_importProblems, {});
        if (m_keepImportProblems) {
            m_keptImportProblems += problems;
            return;
        }
        QStringList texts;
        for (const ImportProblem& problem : problems)
            texts << problem.text;
        texts.removeDuplicates();
        Answers::notice(ShownLines::list(texts));
    }
}

void ImageBrowser::keepImportProblems()
{
    m_keepImportProblems = true;
}

QList<ImageBrowser::ImportProblem> ImageBrowser::takeImportProblems()
{
    m_keepImportProblems = false;
    return std::exchange(m_keptImportProblems, {});
}

// --- cells ---

qint64 ImageBrowser::indexOfPath(const QString& path) const
{
    const QString key = foldedPath(path);
    for (const bool whole : {false, true}) {
        updatePathIndex(whole);
        const auto found = m_paths.first.constFind(key);
        if (found == m_paths.first.cend())
            return -1;
        // A cell moved since the index was made (a sort, a removal before
        // it) is found again by the index made anew.
        const qint64 index = *found;
        if (index < cells.size() && cells.at(index)->filePath.compare(path, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

void ImageBrowser::updatePathIndex(bool whole) const
{
    const qsizetype size = cells.size();
    const WQCell* firstCell = size > 0 ? cells.constFirst().get() : nullptr;
    const WQCell* lastCell = size > 0 ? cells.constLast().get() : nullptr;
    PathIndex& index = m_paths;
    if (!whole && size == index.size && firstCell == index.firstCell && lastCell == index.lastCell)
        return;
    // Only appended since (an import adds its cells one by one while the
    // spread strip asks for their pictures): the new ones are added.
    const bool appended = !whole && index.size > 0 && size > index.size && firstCell == index.firstCell
                          && cells.at(index.size - 1).get() == index.lastCell;
    qsizetype from = index.size;
    if (!appended) {
        index.first.clear();
        from = 0;
    }
    index.first.reserve(size);
    for (qsizetype i = from; i < size; ++i) {
        ++m_cellsLookedAt;
        const QString key = foldedPath(cells.at(i)->filePath);
        if (!index.first.contains(key))
            index.first.insert(key, i);
    }
    index.size = size;
    index.firstCell = firstCell;
    index.lastCell = lastCell;
}

void ImageBrowser::replaceImage(const QString& oldPath, const QString& file, bool small)
{
    replaceImage(oldPath, loadStripThumbnail(file, small ? QStringLiteral("Small") : QStringLiteral("Medium")), small);
}

void ImageBrowser::replaceImage(const QString& oldPath, StripThumbnail thumb, bool small)
{
    if (!small && !thumb.picture.isNull() && height() > 0) {
        thumb.picture = SmoothScaling::scaled(
            thumb.picture, QSize(std::max(1, int(std::lround(double(thumb.picture.width()) * std::max(1, height())
                                                               / thumb.picture.height()))),
                                 std::max(1, height())));
        // The read of the picture made is no answer for its scaled copy.
        thumb.wholeAlpha = false;
    }
    for (const QString& problem : thumb.problems)
        Answers::notice(problem);
    qint64 index = indexOfPath(oldPath);
    // A file the strip holds already keeps its one cell: the old file's
    // cell goes rather than become a second one of it.
    const qint64 held = oldPath.compare(thumb.path, Qt::CaseInsensitive) == 0 ? -1 : indexOfPath(thumb.path);
    if (held >= 0) {
        if (index >= 0)
            cells.removeAt(index);
        index = indexOfPath(thumb.path);
        lastSelectedIndex = -1;
    } else if (index < 0) {
        cells.append(makeCell(thumb, QString()));
        index = cells.size() - 1;
    }
    cells[index] = makeCell(thumb, QString());
    m_paths = PathIndex();
    updateHideUsedImages = true;
    drawBuffer();
    update();
}

void ImageBrowser::sortDate(bool ascending)
{
    StripOrder::byDate(cells, ascending);
    LastUsedSortOrder = ascending ? QStringLiteral("date") : QStringLiteral("datedesc");
    drawBuffer();
}

void ImageBrowser::sortFileName(bool ascending)
{
    StripOrder::byFileName(cells, ascending);
    LastUsedSortOrder = ascending ? QStringLiteral("fileName") : QStringLiteral("fileNamedesc");
    drawBuffer();
}

void ImageBrowser::ClearSelection()
{
    for (const WQCellRef& cell : cells)
        cell->selected = false;
    lastSelectedIndex = -1;
    drawBuffer();
    update();
}

void ImageBrowser::selectAll()
{
    for (const WQCellRef& cell : shownCells())
        cell->selected = true;
    lastSelectedIndex = cells.size() - 1;
    drawBuffer();
    update();
}

bool ImageBrowser::isUsed(const WQCellRef& cell) const
{
    if (!cell)
        return false;
    FolvaneProject* album = appContext().currentProject ? appContext().currentProject() : nullptr;
    if (!album)
        throw NilObjectException(QStringLiteral("no open album"));
    return !album->usedImageInDesign(cell->filePath).isEmpty();
}

QList<WQCellRef> ImageBrowser::shownCells() const
{
    if (!hideUsedImages)
        return cells;
    // A cell removed since the list was built is not shown.
    QSet<const WQCell*> held;
    held.reserve(cells.size());
    for (const WQCellRef& cell : cells)
        held.insert(cell.get());
    QList<WQCellRef> shown;
    for (const WQCellRef& cell : m_unusedCells)
        if (held.contains(cell.get()))
            shown << cell;
    return shown;
}

bool ImageBrowser::markedUsed(const WQCellRef& cell) const
{
    return cell && m_usedMarks.contains(cell.get());
}

QList<WQCellRef> ImageBrowser::selectedCells() const
{
    QList<WQCellRef> selected;
    for (const WQCellRef& cell : cells)
        if (cell->selected)
            selected << cell;
    return selected;
}

// --- geometry ---

int ImageBrowser::columns() const
{
    const qint64 side = std::max<qint64>(1, cellWidth);
    return static_cast<int>(std::max<qint64>(1, width() / side));
}

QRect ImageBrowser::cellRect(qsizetype shownIndex) const
{
    const int side = static_cast<int>(std::max<qint64>(1, cellWidth));
    const int c = columns();
    const int column = static_cast<int>(shownIndex % c);
    const int row = static_cast<int>(shownIndex / c);
    return QRect(column * side, static_cast<int>(row * qint64(side) - m_scrollValue), side, side);
}

qint64 ImageBrowser::scrollMaximum() const
{
    const qint64 count = shownCells().size();
    const qint64 rows = (count + columns() - 1) / columns();
    return std::max<qint64>(0, rows * std::max<qint64>(1, cellWidth) - height());
}

WQCellRef ImageBrowser::cellAt(const QPoint& point) const
{
    const QList<WQCellRef> shown = shownCells();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (cellRect(i).contains(point) && point.x() < columns() * cellWidth)
            return shown.at(i);
    return nullptr;
}

void ImageBrowser::setScrollValue(qint64 value)
{
    if (value == m_scrollValue)
        return;
    m_scrollValue = value;
    drawBuffer();
    update();
}

// --- drawing ---

void ImageBrowser::refreshUsedMarks()
{
    m_usedMarks.clear();
    QList<WQCellRef> unused;
    // Without an album nothing is used.
    FolvaneProject* album = appContext().currentProject ? appContext().currentProject() : nullptr;
    const QSet<QString> used = album ? album->imagesInDesign() : QSet<QString>();
    for (const WQCellRef& cell : cells) {
        if (cell && used.contains(cell->filePath))
            m_usedMarks.insert(cell.get());
        else
            unused << cell;
    }
    if (hideUsedImages)
        m_unusedCells = unused;
}

void ImageBrowser::drawBuffer()
{
    ++m_drawBufferCount;
    m_redrawScheduled = false;
    m_redrawCells = false;
    if (updateHideUsedImages) {
        refreshUsedMarks();
        updateHideUsedImages = false;
    }
    m_buffer = drawViewable();
    lastBufferWidth = width();
    noteScrollMaximum();
}

void ImageBrowser::noteScrollMaximum()
{
    const qint64 maximum = scrollMaximum();
    if (maximum != m_lastScrollMax) {
        m_lastScrollMax = maximum;
        emit ScrollMaxChange(maximum);
    }
}

QImage ImageBrowser::drawViewable()
{
    const qreal scale = devicePixelRatioF();
    const QSize size(std::max(1, static_cast<int>(width() * scale)), std::max(1, static_cast<int>(height() * scale)));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(kBackground);
    QPainter g(&picture);
    const QList<WQCellRef> shown = shownCells();
    const QRect view(0, 0, width(), height());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QRect place = cellRect(i);
        if (place.top() >= view.bottom() + 1)
            break;
        if (place.intersects(view))
            StripCellPainter::paint(g, place, *shown.at(i), m_usedMarks.contains(shown.at(i).get()));
    }
    return picture;
}

void ImageBrowser::scheduleRedraw(Redraw what)
{
    m_redrawCells = m_redrawCells || what == Redraw::Cells;
    if (m_redrawScheduled)
        return;
    m_redrawScheduled = true;
    // Cells arriving together are drawn together.
    QTimer::singleShot(kRedrawDelayMs, this, [this] {
        if (!m_redrawScheduled)
            return;
        if (m_redrawCells) {
            drawBuffer();
            update();
            return;
        }
        m_redrawScheduled = false;
        noteScrollMaximum();
    });
}

void ImageBrowser::open()
{
    if (m_opened)
        return;
    m_opened = true;
    setAcceptDrops(true);
    emit Open();
    drawBuffer();
    update();
}

void ImageBrowser::showEvent(QShowEvent*)
{
    open();
}

void ImageBrowser::enterEvent(QEnterEvent*)
{
    emit MouseEnter();
}

void ImageBrowser::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    if (m_buffer.isNull())
        g.fillRect(rect(), kBackground);
    else
        g.drawImage(0, 0, m_buffer);
}

// --- pointer ---

void ImageBrowser::mousePressEvent(QMouseEvent* event)
{
    const WQCellRef cell = cellAt(event->position().toPoint());
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPoint = event->position().toPoint();
    m_pressedCell = cell;
    if (!cell) {
        if (event->button() == Qt::LeftButton && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
            ClearSelection();
        return;
    }
    const qint64 index = cells.indexOf(cell);
    if (event->modifiers() & Qt::ShiftModifier && lastSelectedIndex >= 0 && lastSelectedIndex < cells.size()) {
        // The shown cells between the last selected one and this one.
        const QList<WQCellRef> shown = shownCells();
        qsizetype from = shown.indexOf(cells.at(lastSelectedIndex));
        qsizetype to = shown.indexOf(cell);
        if (from < 0)
            from = to;
        for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
            shown.at(i)->selected = true;
    } else if (event->modifiers() & Qt::ControlModifier) {
        cell->selected = !cell->selected;
    } else if (!cell->selected) {
        for (const WQCellRef& other : cells)
            other->selected = false;
        cell->selected = true;
    }
    lastSelectedIndex = cell->selected ? index : -1;
    drawBuffer();
    update();
}

void ImageBrowser::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || !m_pressedCell)
        return;
    if ((event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    startDragOut();
}

void ImageBrowser::mouseReleaseEvent(QMouseEvent* event)
{
    // A plain click on one of several selected cells keeps only that one.
    if (m_pressed && m_pressedCell && m_pressedCell->selected && event->button() == Qt::LeftButton
        && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) && selectedCells().size() > 1) {
        for (const WQCellRef& other : cells)
            other->selected = other == m_pressedCell;
        drawBuffer();
        update();
    }
    m_pressed = false;
    m_pressedCell.reset();
}

void ImageBrowser::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press of the double-click has already selected the cell under it;
    // the viewer itself looks only at the selection, not at the point.
    if (event->button() == Qt::LeftButton)
        emit DoubleClick();
}

void ImageBrowser::startDragOut()
{
    QList<WQCellRef> dragged = selectedCells();
    if (dragged.isEmpty() && m_pressedCell)
        dragged << m_pressedCell;
    QMimeData* data = StripFiles::makeDragData(dragged);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QImage picture = dragged.first()->thumbnail();
    if (!picture.isNull())
        drag->setPixmap(QPixmap::fromImage(SmoothScaling::scaledWithin(picture, QSize(96, 96))));
    // A drop on the canvas is handled once the drag has ended.
    const DropLater::DragRunning running;
    drag->exec(Qt::CopyAction);
}

void ImageBrowser::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // Wheel units with positive towards the end of the strip; a fine
    // trackpad step still moves by one.
    const auto units = [](int eighths) {
        const int whole = -eighths / 120;
        return whole != 0 ? whole : (eighths > 0 ? -1 : (eighths < 0 ? 1 : 0));
    };
    const QPoint at = event->position().toPoint();
    // A mouse wheel turns in notches of 120 eighths (a fine wheel in parts
    // of one); a trackpad reports pixels and scrolls in wheel units.
    if (mouseWheelNotches && event->pixelDelta().isNull() && angle.y() != 0) {
        m_wheelEighths += angle.y();
        const int notches = -m_wheelEighths / 120;
        m_wheelEighths %= 120;
        if (notches == 0 || mouseWheelNotches(notches))
            event->accept();
        else
            event->ignore();
        return;
    }
    if (mouseWheel && mouseWheel(at.x(), at.y(), units(angle.x()), units(angle.y())))
        event->accept();
    else
        event->ignore();
}

void ImageBrowser::contextMenuEvent(QContextMenuEvent* event)
{
    if (!constructContextualMenu)
        return;
    QMenu menu(this);
    if (constructContextualMenu(menu, event->pos().x(), event->pos().y()) || menu.isEmpty())
        return;
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen && contextualMenuAction)
        contextualMenuAction(chosen->text());
}

// --- files dropped on the strip ---
// While a drop on the canvas is taken in or handled, files dragged here never
// come: every drag is refused before it reaches a window (DropGate), and
// their source keeps them.

void ImageBrowser::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (m_opened && !StripFiles::isStripDrag(data) && data->hasUrls()
        && !StripFiles::expandDroppedFiles(data->urls()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageBrowser::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void ImageBrowser::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (StripFiles::isStripDrag(data) || !data->hasUrls()) {
        event->ignore();
        return;
    }
    const QStringList files = StripFiles::expandDroppedFiles(data->urls());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    AddImages(files, true);
}
